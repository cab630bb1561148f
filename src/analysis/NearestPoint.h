#pragma once
// The data point of a trace that the data readout shows for a cursor position.
#include <optional>

#include "data/Trace.h"

// The point of trace whose X value is nearest to x (the lower one when two are equally near),
// with the Y column's value of its row (0.0 beyond that column's end), among the points whose X
// and Y are finite and that its logarithmic axes can show (Trace::OffLogAxes). Uses the columns as last bound. Nothing when there is no such point or x is
// NaN.
std::optional<DataPoint> NearestPoint(const Trace& trace, double x);
