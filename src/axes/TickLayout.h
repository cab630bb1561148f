#pragma once
// Where an axis has its ticks: the automatic choice of a round linear layout and the walks that
// give the tick marks and labels to draw. Depends on the axis and its ticks, never on pixels;
// the drawing keeps the final test that a mark does not lie before the origin.
//
// A walk visits the positions first + j * spacing (axis units) for j = 0, 1, ... while
// |j * spacing| <= span; every interval-th position from the first is major and labelled.
#include <cstdint>
#include <optional>
#include <vector>

class Axis;
struct AxisMapping;

// Most marks, or labels, one walk gives. A walk that would give more draws none: more marks than
// this cannot be told apart on a page, and a layout read from a file (a step of 1e-300 over
// 1e300) must not make drawing unbounded. Positions certainly before the origin, or labels below
// the start, are skipped before counting, so a first label far before the axis still draws.
inline constexpr int64_t MaxTicks = 10000;

struct TickWalk {
    double first = 0.0;    // F
    double spacing = 1.0;  // S, not 0
    int interval = 1;      // N, at least 1
    double span = 0.0;     // |F - end|, or |F - log10 end| on a log axis
};

// The walk of axis, or nothing when its layout cannot be walked: spacing 0 or not finite, label
// interval below 1, or a first label, span, scale or origin that is not finite (a log axis whose
// start or end is not positive has no finite span). Such an axis draws its line only.
std::optional<TickWalk> WalkOf(const Axis& axis);

struct TickMark {
    double position = 0.0;  // axis units of the mark; of its major mark for a log minor mark
    double fraction = 0.0;  // log minor marks: log10 i / log10 N of the decade's step; else 0
    bool major = false;
    int minor = 0;          // log minor marks: i (2 .. N - 1); else 0
};

// The marks of a linear axis in walk order.
std::vector<TickMark> LinearTickMarks(const TickWalk& walk, const AxisMapping& mapping);
// The marks of a log axis: each major mark (step N * S) followed by its minor marks at
// i = 2 .. N - 1, those past the span left out.
std::vector<TickMark> LogTickMarks(const TickWalk& walk, const AxisMapping& mapping);
// The walk indices j of the labels to draw: multiples of N whose value F + j * S (10 to that
// power on a log axis) is not below start.
std::vector<int64_t> LabelIndices(const TickWalk& walk, double start, bool logScale);
// The value of a log axis's minor mark: 10^position * i^(N * S / log10 N), so i times the major
// value with the automatic layout (S = 0.1, N = 10), exact for whole decades.
double LogMinorValue(const TickWalk& walk, const TickMark& mark);

// An automatic linear layout: labels every step, two tick intervals per step.
struct LinearLayout {
    double step = 1.0;     // a round value (1, 2, 2.5 or 5 times a power of ten), as float32
                           // where float32 holds it and the quarter range, else as double
    double spacing = 0.5;  // sign of end - start times step / 2
    double first = 0.0;    // start rounded down to a multiple of step
};

// The layout for start .. end: a quarter of the range rounded up to a round step. Equal limits
// (only while a new axis waits for AutoLimits to spread them) take a step of 1. Nothing when the
// quarter range or the step is not finite in double, or the first tick is not finite.
std::optional<LinearLayout> ChooseLinearLayout(double start, double end);
