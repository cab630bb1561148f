#pragma once
// The Data Cursor window (dialog 108): a modeless child of a graph view that follows the mouse
// over the view and shows the cursor position in the chosen trace's data coordinates (111, 112)
// and the data point found for it (113, 114), marked on the trace. The trace is chosen in the
// list "Data Set:" (115), which lists the graph's traces as they were when the window opened.
#include <QDialog>
#include <memory>

#include "document/DataReadout.h"

class AnzaWindow;
class QComboBox;
class QLineEdit;

class DataCursorWindow : public QDialog {
    Q_OBJECT
public:
    // Opens on view's document; the view keeps it in its list until it closes.
    explicit DataCursorWindow(AnzaWindow& view);
    ~DataCursorWindow() override;

    // One mouse move over the view (client pixels).
    void MouseMove(Point mouse);
    // Closes the window as "&Close" does (the view closing its readouts).
    void CloseReadout();

    const DataReadout& Readout() const { return *readout; }
    // The text of a field by its control number (also its object name): 111 cursor x, 112 cursor
    // y, 113 data x, 114 data y; empty for another number.
    QString FieldText(int control) const;
    QComboBox& DataSetList() { return *dataSets; }

protected:
    // Every way of closing ("&Close", Escape, the title bar, the window manager) ends here: the
    // mark is erased from the trace and the window leaves the view's list, once.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void Choose(const QString& name);
    // Closes the window when its trace is no longer in the graph; true when it is closed.
    bool CloseIfTraceGone();

    AnzaWindow& view;
    std::unique_ptr<DataReadout> readout;
    QComboBox* dataSets;
    QLineEdit* cursorX;
    QLineEdit* cursorY;
    QLineEdit* dataX;
    QLineEdit* dataY;
    bool closed = false;
};
