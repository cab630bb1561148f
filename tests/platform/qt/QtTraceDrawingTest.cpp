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

// The surface drawing a PolylineTo point by point.
class PointByPointDC : public QtDeviceContext {
public:
    using QtDeviceContext::QtDeviceContext;
    void PolylineTo(std::span<const Point> points) override
    {
        for (const Point p : points)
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
        const PenStyle style = c.look == Look::Dashed ? PenStyle::Dash : PenStyle::Solid;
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
