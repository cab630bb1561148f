// A trace drawn on the screen's surface gives the pixels of drawing every one of its points: its
// solid line goes out as one PolylineTo, whose columns are cut down while the points are mapped
// (on all cores for a long trace), here compared with a LineTo to each point.
#include <QImage>
#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "data/MemTrace.h"
#include "model/PageMapping.h"
#include "platform/qt/QtDeviceContext.h"
#include "support/GuiApplication.h"

namespace {

// The surface drawing a PolylineTo or Polyline point by point: a patterned line then has each
// of its dashes drawn whole, no column of it reduced.
class PointByPointDC : public QtDeviceContext {
public:
    using QtDeviceContext::QtDeviceContext;
    void PolylineTo(std::span<const Point16> points) override
    {
        for (const Point p : points)
            LineTo(p.x, p.y);
    }
    void Polyline(std::span<const Point> points) override
    {
        MoveTo(points[0].x, points[0].y);
        for (const Point p : points.subspan(1))
            LineTo(p.x, p.y);
    }
};

enum class Look { Solid, Dashed, Wide, Symbols };

struct Case {
    std::string name;
    Look look;
    double ratio;
    bool logX;
    bool zoomed;  // axes on part of the data and the page scrolled partly out of the picture
    int count;
    PenStyle pattern = PenStyle::Dash;  // of a dashed look
};

// A noisy sine of count points on axes at (1, 1), 6 x 4 inches.
struct Plot {
    XAxis xAxis;
    YAxis yAxis;
    std::unique_ptr<MemTrace> trace;

    explicit Plot(const Case& c)
    {
        std::vector<double> xs, ys;
        for (int i = 0; i < c.count; ++i) {
            xs.push_back(c.logX ? std::pow(10.0, 6.0 * i / c.count) : double(i));
            ys.push_back(std::sin(i * 12.0 / c.count) + 0.3 * std::sin(i * 0.7));
        }
        const double xEnd = c.logX ? 1e6 : c.count;
        Fix(xAxis, c.logX ? 1.0 : 0.0, xEnd, 6.0f, c.logX);
        Fix(yAxis, -1.4, 1.4, 4.0f, false);
        if (c.zoomed) {
            Fix(xAxis, c.logX ? 1e2 : xEnd * 0.3, c.logX ? 1e4 : xEnd * 0.45, 6.0f, c.logX);
            Fix(yAxis, -0.5, 1.0, 4.0f, false);
        }
        Trace source;
        source.xAxis = &xAxis;
        source.yAxis = &yAxis;
        const PenStyle style = c.look == Look::Dashed ? c.pattern : PenStyle::Solid;
        if (c.look == Look::Symbols)
            source.symbolFont = FontDescription::Make(-100, "Arial");
        else
            source.pen = PenDescription::Make(style, c.look == Look::Wide ? 30 : 0, MakeColor(0, 0, 255));
        source.symbolChar = 'o';
        source.symbolColor = MakeColor(200, 0, 0);
        trace = std::make_unique<MemTrace>(source, xs, ys);
        trace->SyncLocation();
        trace->ComputePoints();
    }

    static void Fix(Axis& axis, double start, double end, float length, bool log)
    {
        axis.x = 1.0f;
        axis.y = 1.0f;
        axis.autoLimits = 0;
        axis.logScale = log ? 1 : 0;
        axis.start = start;
        axis.end = end;
        axis.length = length;
        axis.ComputeScale();
    }
};

template <typename Surface> QImage Drawn(Plot& plot, const Case& c)
{
    constexpr int Width = 760, Height = 560;
    QImage image(int(Width * c.ratio), int(Height * c.ratio), QImage::Format_RGB32);
    image.setDevicePixelRatio(c.ratio);
    image.setDotsPerMeterX(3780);  // 96 per inch
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        Surface dc(painter);
        // Zoomed, the page's left inch and a half lie left of the picture.
        SetPageMapping(dc, 96, 96, {c.zoomed ? -150 : 0, Height - 20});
        plot.trace->Draw(dc);
    }
    return image;
}

// Both images RGB32 of one size.
int CountDifferent(const QImage& a, const QImage& b)
{
    int different = 0;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            different += rowA[x] != rowB[x] ? 1 : 0;
    }
    return different;
}

int CountDrawn(const QImage& image)
{
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            drawn += row[x] != qRgb(255, 255, 255) ? 1 : 0;
    }
    return drawn;
}

// Every pattern at 100, 150 and 200 %, on linear and log X: a trace of fewer points than the
// pixels it crosses gets the pixels of drawing each dash whole; a dense one (about 35 and 350
// points per column) differs in at most 1 % of its pixels, where a reduced column meets a joint.
TEST(QtTraceDrawing, PatternedTracesDrawTheirDashes)
{
    for (const PenStyle pattern : {PenStyle::Dash, PenStyle::Dot, PenStyle::DashDot, PenStyle::DashDotDot})
        for (const double ratio : {1.0, 1.5, 2.0})
            for (const bool logX : {false, true})
                for (const int count : {400, 20000, 200000}) {
                    const Case c{"pattern " + std::to_string(int(pattern)) + " at " + std::to_string(ratio) +
                                     (logX ? " on log X, " : ", ") + std::to_string(count) + " points",
                                 Look::Dashed, ratio, logX, false, count, pattern};
                    Plot plot(c);
                    const QImage screen = Drawn<QtDeviceContext>(plot, c);
                    const QImage everyPoint = Drawn<PointByPointDC>(plot, c);
                    const int drawn = CountDrawn(everyPoint);
                    EXPECT_GT(drawn, 1000) << c.name;
                    const int different = CountDifferent(screen, everyPoint);
                    if (count <= 400)
                        EXPECT_EQ(different, 0) << c.name;
                    else
                        EXPECT_LE(different, drawn / 100) << c.name << ": " << drawn << " drawn";
                }
}

TEST(QtTraceDrawing, ScreenTracesDrawThePixelsOfEveryPoint)
{
    const Case cases[] = {
        {"solid", Look::Solid, 1.0, false, false, 2200000},  // on all cores
        {"solid at 200 %", Look::Solid, 2.0, false, false, 300000},
        {"solid on log X, zoomed", Look::Solid, 1.0, true, true, 300000},
        {"solid at 200 %, zoomed", Look::Solid, 2.0, false, true, 2200000},
        {"wide", Look::Wide, 1.0, false, false, 300000},
        {"wide at 200 % on log X", Look::Wide, 2.0, true, false, 300000},
        {"dashed", Look::Dashed, 1.0, false, false, 20000},
        {"dashed at 200 %, zoomed", Look::Dashed, 2.0, false, true, 20000},
        {"symbols", Look::Symbols, 1.0, false, false, 3000},
        {"symbols at 200 % on log X", Look::Symbols, 2.0, true, true, 3000},
        {"sparse solid", Look::Solid, 1.0, false, false, 300},
    };
    for (const Case& c : cases) {
        Plot plot(c);
        const QImage screen = Drawn<QtDeviceContext>(plot, c);
        const QImage everyPoint = Drawn<PointByPointDC>(plot, c);
        EXPECT_TRUE(screen == everyPoint) << c.name;
        QImage white(screen.size(), QImage::Format_RGB32);
        white.setDevicePixelRatio(c.ratio);
        white.fill(Qt::white);
        EXPECT_FALSE(screen == white) << c.name << ": nothing drawn";
    }
}

}
