/*
 * Supplies toolbar and program icons, drawn with vector commands when the desktop theme has none.
 * A table links each command to an optional theme name and a drawing function; ToolIcon looks the
 * command up, tries the theme and falls back to the drawing. Every drawing works in the same 16 x
 * 16 square, which Drawn scales to five pixel sizes and gathers in one icon. Pen, brush and font
 * stay set between steps, so each drawing sets what it needs, and later shapes cover earlier ones.
 */
#include "shell/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

#include "model/CommandIds.h"

namespace {
// Draws in a 16 x 16 square.
using Drawing = std::function<void(QPainter&)>;

// Runs the drawing once for each size rather than enlarging one bitmap, so lines and letters are
// rendered at their final size.
QIcon Drawn(const Drawing& draw)
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents, so it is cleared before anything is painted.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // Dividing by 16.0 keeps the fraction: size 24 gives 1.5, where a whole-number division
        // would give 1. Pen widths grow too, so a width of 1 is 2 pixels at size 32.
        painter.scale(size / 16.0, size / 16.0);
        draw(painter);
        // Painting must be finished before the pixmap is handed on and destroyed.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

const QColor Ink(40, 40, 40);
const QColor Paper(255, 255, 255);
const QColor Folder(230, 180, 60);
const QColor Accent(30, 90, 200);

void Page(QPainter& p)
{
    // The half coordinates are deliberate: a line of width 1 centred on 3.5 covers 3 to 4, exactly
    // one pixel column at size 16 and two at size 32.
    QPainterPath sheet;
    sheet.moveTo(3.5, 1.5);
    sheet.lineTo(10, 1.5);
    sheet.lineTo(12.5, 4);
    sheet.lineTo(12.5, 14.5);
    sheet.lineTo(3.5, 14.5);
    sheet.closeSubpath();
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawPath(sheet);
    // These two lines complete the folded corner that the slanted edge from (10, 1.5) to (12.5, 4)
    // cuts off.
    p.drawLine(QPointF(10, 1.5), QPointF(10, 4));
    p.drawLine(QPointF(10, 4), QPointF(12.5, 4));
}

void OpenFolder(QPainter& p)
{
    p.setPen(QPen(Ink, 1));
    // The darker back goes first, then the leaning front over it. Both share the bottom edge from
    // 1.5 to 12.5, while the front's top is shifted to the right, from 4 to 15.
    p.setBrush(Folder.darker(115));
    p.drawRect(QRectF(1.5, 4.5, 11, 9));
    p.setBrush(Folder);
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4, 7.5);
    front.lineTo(15, 7.5);
    front.lineTo(12.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

// Draws two axes along the left and bottom of area and a curve between them. The fixed offsets of
// 1 and 2 suit an area of about ten units.
void Graph(QPainter& p, QRectF area)
{
    p.setPen(QPen(Ink, 1));
    p.drawLine(area.bottomLeft(), area.topLeft());
    p.drawLine(area.bottomLeft(), area.bottomRight());
    QPainterPath curve;
    curve.moveTo(area.left() + 1, area.bottom() - 1);
    // The first control point pulls the curve up, the second down, giving a rise, a nearly level
    // middle and another rise. For the program icon's area the curve runs from (4, 12) to (13.5,
    // 5) with controls (7.2, 1) and (9.3, 13).
    curve.cubicTo(area.left() + area.width() * 0.4, area.top() - 2, area.left() + area.width() * 0.6,
                  area.bottom(), area.right(), area.top() + 2);
    p.setPen(QPen(Accent, 1.4));
    // Without this, drawPath would fill the space enclosed by the curve with the brush left from
    // before.
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
}

const std::map<int, std::pair<const char*, Drawing>>& Pictures()
{
    using namespace CommandId;
    // Built once, at the first call. A null theme name means the command's picture is always
    // drawn.
    static const std::map<int, std::pair<const char*, Drawing>> table = {
        {FileNew, {"document-new", [](QPainter& p) { Page(p); }}},
        {FileOpen, {"document-open", [](QPainter& p) { OpenFolder(p); }}},
        {FileSave,
         {"document-save",
          [](QPainter& p) {
              p.setPen(QPen(Ink, 1));
              p.setBrush(QColor(70, 90, 140));
              p.drawRect(QRectF(1.5, 1.5, 13, 13));
              p.setBrush(Paper);
              p.drawRect(QRectF(4, 1.5, 8, 5));
              p.setBrush(QColor(200, 200, 200));
              // The lower edge, 9.5 + 5 = 14.5, falls on that of the body, 1.5 + 13, so the two
              // outlines coincide.
              p.drawRect(QRectF(4, 9.5, 8, 5));
          }}},
        {OpenDataFile,
         {nullptr,
          [](QPainter& p) {
              OpenFolder(p);
              // OpenFolder leaves its own pen and brush set, so both are chosen anew for the dots.
              p.setPen(QPen(Accent, 1.2));
              p.setBrush(Accent);
              for (QPointF dot : {QPointF(6, 10.5), QPointF(9, 9), QPointF(12, 10)})
                  p.drawEllipse(dot, 1, 1);
          }}},
        {EditCut,
         {"edit-cut",
          [](QPainter& p) {
              p.setPen(QPen(Ink, 1.2));
              // The blades cross near (8, 6), and each ends just above the ring on the opposite
              // side.
              p.drawLine(QPointF(5, 1.5), QPointF(10.5, 10));
              p.drawLine(QPointF(11, 1.5), QPointF(5.5, 10));
              p.setBrush(Qt::NoBrush);
              p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
              p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
          }}},
        {EditCopy,
         {"edit-copy",
          [](QPainter& p) {
              p.setPen(QPen(Ink, 1));
              p.setBrush(Paper);
              p.drawRect(QRectF(1.5, 1.5, 8, 10));
              // Drawn second so that its fill hides the covered corner of the first sheet.
              p.drawRect(QRectF(6.5, 4.5, 8, 10));
              for (double y : {7.5, 9.5, 11.5})
                  p.drawLine(QPointF(8.5, y), QPointF(12.5, y));
          }}},
        {EditPaste,
         {"edit-paste",
          [](QPainter& p) {
              p.setPen(QPen(Ink, 1));
              p.setBrush(QColor(180, 130, 70));
              p.drawRect(QRectF(1.5, 2.5, 10, 12));
              p.setBrush(QColor(200, 200, 200));
              p.drawRect(QRectF(4, 1.5, 5, 2.5));
              p.setBrush(Paper);
              p.drawRect(QRectF(6.5, 6.5, 8, 8));
          }}},
        {InsertLabel,
         {nullptr,
          [](QPainter& p) {
              p.setPen(QPen(Ink, 1));
              p.setBrush(QColor(255, 250, 205));
              p.drawRect(QRectF(1.5, 3.5, 13, 9));
              QFont font("Liberation Serif");
              // The size is in units of the 16 x 16 square, not screen pixels: 9 becomes 18 at
              // size 32. A point size would also depend on the screen's resolution.
              font.setPixelSize(9);
              font.setBold(true);
              p.setFont(font);
              p.setPen(Accent);
              p.drawText(QRectF(1.5, 3.5, 13, 9), Qt::AlignCenter, "Ab");
          }}},
        {Print,
         {"document-print",
          [](QPainter& p) {
              p.setPen(QPen(Ink, 1));
              p.setBrush(Paper);
              p.drawRect(QRectF(4.5, 1.5, 7, 5));
              p.setBrush(QColor(170, 170, 170));
              p.drawRect(QRectF(1.5, 6.5, 13, 6));
              p.setBrush(Paper);
              // The lower sheet comes last, as it has to cover the body between 10.5 and 12.5.
              p.drawRect(QRectF(4.5, 10.5, 7, 4));
          }}},
        {About,
         {"help-about",
          [](QPainter& p) {
              p.setPen(QPen(Accent.darker(120), 1));
              p.setBrush(Accent);
              p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
              QFont font("Liberation Serif");
              font.setPixelSize(11);
              font.setBold(true);
              p.setFont(font);
              p.setPen(Paper);
              p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, "i");
          }}},
        {ContextHelp,
         {"help-contextual",
          [](QPainter& p) {
              QPainterPath arrow;
              arrow.moveTo(1.5, 1.5);
              arrow.lineTo(1.5, 12);
              arrow.lineTo(4, 9.5);
              arrow.lineTo(6, 13.5);
              arrow.lineTo(7.5, 12.8);
              arrow.lineTo(5.5, 9);
              arrow.lineTo(9, 9);
              arrow.closeSubpath();
              p.setPen(QPen(Ink, 1));
              p.setBrush(Paper);
              p.drawPath(arrow);
              QFont font("Liberation Sans");
              font.setPixelSize(10);
              font.setBold(true);
              p.setFont(font);
              p.setPen(Accent);
              // The question mark's box starts at x = 8, to the right of all but the arrow's lower
              // corner, which reaches 9 at y = 9.
              p.drawText(QRectF(8, 0, 8, 11), Qt::AlignCenter, "?");
          }}},
    };
    return table;
}
}

QIcon ToolIcon(int id)
{
    const auto it = Pictures().find(id);
    // An id without a table entry gets a null icon, not an error.
    if (it == Pictures().end())
        return {};
    const auto& [themeName, draw] = it->second;
    // The theme is asked first because fromTheme gives a null icon for a name it lacks, which
    // would leave the button without a picture.
    if (themeName && QIcon::hasThemeIcon(themeName))
        return QIcon::fromTheme(themeName);
    return Drawn(draw);
}

QIcon ProgramIcon()
{
    return Drawn([](QPainter& p) {
        p.setPen(QPen(Ink, 1));
        p.setBrush(Paper);
        p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
        Graph(p, QRectF(3, 3, 10.5, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 40, 40));
        // The dots follow the curve so that they lie on top of it, without outline because the pen
        // is off.
        for (QPointF dot : {QPointF(5, 9), QPointF(8, 6.5), QPointF(11, 7.5)})
            p.drawEllipse(dot, 1.1, 1.1);
    });
}
