#include "data/ValueBlock.h"

#include <cassert>
#include <cstring>

bool ValueBlock::Resize(int32_t newCount)
{
    assert(newCount >= 0 && "ValueBlock::Resize: pass a count of at least 0");
    if (newCount == count)
        return true;
    if (newCount == 0) {
        values.reset();
        count = 0;
        return true;
    }
    const size_t bytes = size_t(newCount) * sizeof(double);
    if (!values) {
        // calloc hands out zeroed pages without touching them: only rows written become resident.
        double* fresh = static_cast<double*>(std::calloc(size_t(newCount), sizeof(double)));
        if (!fresh)
            return false;
        values.reset(fresh);
    } else {
        double* old = values.release();
        double* moved = static_cast<double*>(std::realloc(old, bytes));
        values.reset(moved ? moved : old);
        if (!moved)
            return false;
        if (newCount > count)
            std::memset(moved + count, 0, size_t(newCount - count) * sizeof(double));
    }
    count = newCount;
    return true;
}
