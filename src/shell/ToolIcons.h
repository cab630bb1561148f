#pragma once
// The toolbar's button pictures and the program's icon: the desktop theme's icon where one fits
// the command, drawn ones otherwise; every picture is sharp at 100 % and 200 %.
#include <QIcon>

// The picture of toolbar command id.
QIcon ToolIcon(int id);
// The program's icon: a small graph with a curve through data points.
QIcon ProgramIcon();
