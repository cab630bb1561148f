#pragma once
// The modeless windows of the Data menu over the traces of a graph as they were when the window
// opened (TraceSnapshot): Interpolate Data (104) and Integrate Data (111). Each computes on its
// button through the core's step (InterpolateCommand, IntegrateCommand), shows the result and
// writes it to the log; a window whose traces have all left the graph closes. They are tool
// windows of the page view and close with it.
#include <QDialog>
#include <functional>
#include <optional>

#include "document/TraceSnapshot.h"
#include "platform/Geometry.h"

class AnzaWindow;
class LogSink;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

class AnalysisWindow : public QDialog {
public:
    // helpTopic: the window's topic in the manual.
    AnalysisWindow(AnzaWindow& view, LogSink& log, const char* caption, const char* helpTopic, int listControl,
                   const char* listLabel);

    QComboBox& DataSets() { return *dataSets; }

protected:
    // The chosen trace still in the graph (the list follows Revalidate), or null after the
    // window closed.
    Trace* StillChosen();

    // Under the fields: the compute button (the default, named computeControl), which runs
    // compute through the command boundary, and "&Close".
    void AddButtons(const char* computeText, int computeControl, const std::function<void()>& compute);

    AnzaWindow& view;
    LogSink& log;
    TraceSnapshot traces;
    QComboBox* dataSets;
    QGridLayout* fields;  // row 0: the list; the windows add their fields below, aligned with it
};

class InterpolateWindow : public AnalysisWindow {
public:
    InterpolateWindow(AnzaWindow& view, LogSink& log);
    void Compute();

private:
    QLineEdit* x;
    QLineEdit* order;
    QLabel* result;
};

class IntegrateWindow : public AnalysisWindow {
public:
    // The limits start from the view's focus rectangle when it is not empty.
    IntegrateWindow(AnzaWindow& view, LogSink& log, const Rect& focusRect);
    void Compute();

private:
    QLineEdit* start;
    QLineEdit* end;
    QLabel* result;
};
