#include "data/DataTextFollower.h"

#include <algorithm>
#include <cstring>

namespace {
// Bytes read at once: many lines, and far more than the longest line.
constexpr size_t WindowBytes = size_t(4) << 20;
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
}

void DataTextFollower::Take(const char* begin, const char* end, const Sink& take)
{
    for (const char* at = begin; at != end && !join.Ended();) {
        piece.Parse(at, end, join.ColumnCount(), commentPrefix);
        if (join.Add(piece) > 0)
            take(piece);
        at = piece.GetEnd();
        // After a stop the join has ended, or only empty lines follow in the window.
        if (piece.GetStop() != DataTextPiece::Stop::None)
            break;
    }
}

int32_t DataTextFollower::Continue(const DataTextReader::Source& source, uint64_t length, const Sink& take)
{
    const int32_t before = join.RowCount();
    while (!join.Ended() && offset < length) {
        const size_t count = size_t(std::min<uint64_t>(WindowBytes, length - offset));
        window.resize(count + DataTextPiece::Padding);
        source(offset, window.data(), count);
        std::fill_n(window.data() + count, DataTextPiece::Padding, '\0');
        const char* begin = window.data();
        const char* const end = begin + count;
        if (offset == 0) {
            // The byte-order mark that editors on other desktops put before the text, as the
            // reader skips it: judged once three bytes are there.
            if (count < 3 && std::memcmp(begin, ByteOrderMark, count) == 0)
                break;
            if (count >= 3 && std::memcmp(begin, ByteOrderMark, 3) == 0)
                begin += 3;
        }
        const char* const last = LastLineEnd(begin, end);
        if (!last) {
            // A line without a certain end: overlong once it holds the longest line's bytes.
            if (size_t(end - begin) >= DataTextReader::MinWindow)
                Take(begin, end, take);
            break;
        }
        Take(begin, last + 1, take);
        offset += uint64_t(last + 1 - window.data());
    }
    return join.RowCount() - before;
}
