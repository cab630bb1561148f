/*
 * Construction, resizing and bounded writing for a block of doubles: the constructors turn a
 * failed allocation into a raised memory failure, whereas Resize hands it back as false for the
 * caller to handle.
 */
#include "data/DataVector.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <string>

#include "base/Failure.h"

DataVector::DataVector(int32_t count)
{
    if (!block.Resize(count))
        ThrowMemory("data vector of " + std::to_string(count) + " values");
}

DataVector::DataVector(std::span<const double> source)
{
    assert(source.size() <= size_t(INT32_MAX) && "DataVector: a vector holds at most 2^31 - 1 values");
    if (!block.Resize(int32_t(source.size())))
        ThrowMemory("data vector of " + std::to_string(source.size()) + " values");
    std::copy(source.begin(), source.end(), block.Data());
}

bool DataVector::Resize(int32_t count) { return block.Resize(count); }

void DataVector::SetValues(int32_t position, std::span<const double> source)
{
    assert(position >= 0 && position <= block.Count() && "DataVector::SetValues: position must lie in 0 ... count");
    const size_t room = size_t(block.Count() - position);
    // With a count of 5, position 3 and four source values, room is 2 and the last two are
    // dropped; at position 5 room is 0 and nothing is written.
    std::copy_n(source.begin(), std::min(room, source.size()), block.Data() + position);
}

void DataVector::SetValue(int32_t index, double value)
{
    assert(index >= 0 && index < block.Count() && "DataVector::SetValue: index must lie below the count");
    block.Data()[index] = value;
}
