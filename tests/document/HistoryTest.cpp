#include "document/History.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "axes/Axis.h"
#include "base/Failure.h"
#include "axes/AxisDialogs.h"
#include "axes/AxisTitle.h"
#include "data/ColumnFile.h"
#include "data/MemTrace.h"
#include "data/Trace.h"
#include "data/TraceDialogs.h"
#include "document/AnzaDoc.h"
#include "document/DataZoom.h"
#include "document/EditErrorBars.h"
#include "document/FitCommand.h"
#include "document/GraphFile.h"
#include "document/Legend.h"
#include "document/PageClipboard.h"
#include "document/SmoothCommand.h"
#include "document/VisibleOLE.h"
#include "model/HeadlessPageView.h"
#include "platform/ObjectStream.h"
#include "support/FailingAllocation.h"
#include "support/MemoryLog.h"
#include "support/RecordingDC.h"
#include "support/ScratchDirectory.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedHost.h"

namespace fs = std::filesystem;

namespace {

// A data file of rows x, x^2 / 10 + k, 1 + x / 5 (three columns), x = 1 ... rows.
std::string Rows(int rows, int k)
{
    std::string text;
    for (int x = 1; x <= rows; ++x)
        text += std::to_string(x) + " " + std::to_string(x * x / 10.0 + k) + " " + std::to_string(1 + x / 5.0) + "\n";
    return text;
}

// A polynomial fit of order through count points evenly spaced from x1 to x2.
FitRequest Polynomial(int order, int count, double x1, double x2)
{
    FitRequest request;
    request.order = order;
    request.pointCount = count;
    request.xStart = x1;
    request.xEnd = x2;
    return request;
}

class HistoryTest : public ::testing::Test {
protected:
    HistoryTest() : dc(RecordingDC::ScreenCaps(10, 10), {960, 960}) { Rebuild(); }
    ~HistoryTest() override
    {
        view.reset();
        document.reset();
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const fs::path path = directory / name;
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }

    // The fixture graph: a trace of a.dat on its own axes with an X axis title and error bars,
    // a second trace of a.dat (columns 1 and 3) sharing those axes, a trace of b.dat on axes of
    // its own, a fit of the first trace and an embedded label.
    void Rebuild()
    {
        view.reset();
        document = std::make_unique<AnzaDoc>(ui, programState);
        view = std::make_unique<HeadlessPageView>(document.get(), dc, Size{960, 960});
        const std::string a = Write("a.dat", Rows(12, 0));
        const std::string b = Write("b.dat", Rows(9, 3));
        Write("c.dat", Rows(7, 5));
        Trace* first = document->OpenDataFile(a, view.get(), {}, false);
        dialogs.fileSettings = [](const FileSettingsInitial& initial, const FileSettingsActions&) {
            TraceFormat values = initial.values;
            values.yColumn = 3;
            return std::optional(values);
        };
        document->OpenDataFile(a, view.get(), {}, true);
        dialogs.fileSettings = nullptr;
        document->OpenDataFile(b, view.get(), {480, 480, 900, 100}, false);
        first = document->FirstTrace();
        document->objects.AddIfAbsent(std::make_unique<AxisTitle>(view.get(), *first->xAxis));
        dialogs.errorBars = [](const ErrorBarChoice& initial, const ErrorBarChange&) { return std::optional(initial); };
        EditErrorBars(*first, *document);
        FitTrace(*document, *document->FirstTrace(), Polynomial(2, 15, 1, 12),
                 host, log);
        ObjectStream stored;
        stored.className = "glyphlabel";
        stored.nativeData = {1, 2, 3};
        stored.bounds = {0, 0, 5080, -2540};
        VisibleOLE::Paste(*document, *view, stored.Bytes(), {96, 700, 288, 600});
        document->Refresh();
        document->history.Clear();
        document->history.MarkSaved();
    }

    std::string Bytes() { return StoreGraph(*document); }

    template <class T>
    std::vector<T*> All() const
    {
        std::vector<T*> found;
        for (const auto& object : document->objects)
            if (auto* typed = dynamic_cast<T*>(object.get()))
                found.push_back(typed);
        return found;
    }

    template <class T>
    T* Pick(std::mt19937& random)
    {
        const std::vector<T*> all = All<T>();
        return all.empty() ? nullptr : all[random() % all.size()];
    }

    // One command of a graph's everyday use, chosen by random, as the desktop runs it.
    void RandomCommand(std::mt19937& random)
    {
        const int kind = int(random() % 15);
        host.answers.assign(4, MessageAnswer::Yes);
        dialogs.fileSettings = [](const FileSettingsInitial& initial, const FileSettingsActions&) {
            return std::optional(initial.values);
        };
        Trace* trace = Pick<Trace>(random);
        switch (kind) {
        case 0:
            if (visibleobject* object = Pick<visibleobject>(random))
                document->DeleteSelection({object});
            break;
        case 1:
            if (visibleobject* object = Pick<visibleobject>(random)) {
                object->Offset(float(int(random() % 9) - 4) / 8, float(int(random() % 9) - 4) / 8);
                document->SetModifiedFlag();
                document->Refresh();
            }
            break;
        case 2:
            if (trace) {
                LineFormat line = trace->LineShown();
                line.penStyle = int16_t(random() % 5);
                line.lineColor = Color(random() % 0xFFFFFF);
                line.draws = LineFormat::Draws(random() % 3);
                line.symbolChar = uint8_t(33 + random() % 90);
                trace->ApplyLine(line);
                document->SetModifiedFlag();
                document->Refresh();
            }
            break;
        case 3:
            if (trace)
                FitTrace(*document, *trace,
                         Polynomial(1 + int(random() % 3), 10, 1, 9), host, log);
            break;
        case 4:
            if (trace)
                SmoothCommand(*document, *trace, 3, host);
            break;
        case 5:
            if (trace) {
                const bool remove = random() % 2;
                dialogs.errorBars = [remove](const ErrorBarChoice& initial, const ErrorBarChange&) {
                    ErrorBarChoice choice = initial;
                    choice.remove = remove;
                    return std::optional(choice);
                };
                EditErrorBars(*trace, *document);
            }
            break;
        case 6:
            if (trace)
                DataZoom(*document, {trace->bounds.left + 5, trace->bounds.top + 5, trace->bounds.left + 60,
                                     trace->bounds.top + 60});
            break;
        case 7:
            DataUnzoom(*document);
            break;
        case 8:
            document->CenterPage();
            break;
        case 9:
            if (visibleobject* object = Pick<visibleobject>(random)) {
                const std::vector<uint8_t> bytes = StorePrivateClipboard({object}, 0, 0);
                PastePrivateClipboard(*document, view.get(), bytes, 0.25f, 0.25f);
                document->SetModifiedFlag();
                document->Refresh();
            }
            break;
        case 10:
            Write("a.dat", Rows(6 + int(random() % 10), int(random() % 5)));
            document->RereadData();
            break;
        case 11:
            if (Axis* axis = Pick<Axis>(random)) {
                const double start = double(random() % 4);
                dialogs.formatAxes = [&](const FormatAxesInitial& initial, const FormatAxesActions&) {
                    AxisFormat values = initial.values;
                    values.start = start;
                    values.end = start + 20;
                    values.autoLimits = false;
                    values.length += 0.5f;
                    return std::optional(values);
                };
                axis->EditProperties(ui);
                document->SetModifiedFlag();
                document->Refresh();
            }
            break;
        case 12:
            InsertLegend(*document);
            break;
        case 13:
            if (Legend* legend = Pick<Legend>(random)) {
                const unsigned pick = unsigned(random());
                dialogs.formatLegend = [pick](const LegendFormat& initial) {
                    LegendFormat chosen = initial;
                    std::vector<int> all(initial.names.size());
                    std::iota(all.begin(), all.end(), 0);
                    chosen.listed.clear();
                    for (size_t i = 0; i < all.size(); ++i)
                        if (i < 20 && ((pick >> i) & 1))
                            chosen.listed.insert(chosen.listed.begin(), all[i]);
                    chosen.frame = (pick >> 20) & 1;
                    chosen.scale = 50 + int((pick >> 21) % 200);
                    return std::optional(chosen);
                };
                legend->EditProperties(ui);
                document->SetModifiedFlag();
                document->Refresh();
            }
            break;
        default:
            document->OpenDataFile((directory / "c.dat").string(), view.get(), {}, random() % 2);
            break;
        }
    }

    ScriptedHost host;
    ScriptedDialogs dialogs;
    const Dialogs ui = dialogs.With(host);
    ProgramState programState;
    RecordingDC dc;
    MemoryLog log;
    ScratchDirectory scratch;
    const fs::path directory = scratch.Folder();
    std::unique_ptr<AnzaDoc> document;
    std::unique_ptr<HeadlessPageView> view;
};

// Random sequences of commands, each recorded as the desktop records it, undone to the start and
// redone to the end: at every position the stored bytes are those stored when the sequence was
// there, and the modified flag is clear exactly at the saved start.
TEST_F(HistoryTest, UndoAndRedoOfRandomSequencesGiveTheStoredBytesOfEveryState)
{
    constexpr int Sequences = 1000;
    constexpr int Steps = 50;
    for (int seed = 1; seed <= Sequences; ++seed) {
        std::mt19937 random(seed);
        Rebuild();
        History& history = document->history;
        std::vector<std::string> states{Bytes()};
        for (int i = 0; i < Steps; ++i) {
            const std::string label = "Step " + std::to_string(i);
            history.Record(label, [&] { RandomCommand(random); });
            const std::string now = Bytes();
            if (history.UndoLabel() == label)
                states.push_back(now);
            ASSERT_EQ(now, states.back()) << "seed " << seed << ", step " << i << ": a change left no step";
            // Now and then a few steps back and forth in the middle of the sequence.
            if (random() % 8 == 0 && states.size() > 2) {
                history.Undo();
                ASSERT_EQ(Bytes(), states[states.size() - 2]) << "seed " << seed << ", step " << i;
                history.Redo();
                ASSERT_EQ(Bytes(), states.back()) << "seed " << seed << ", step " << i;
            }
        }
        for (size_t p = states.size() - 1; p > 0; --p) {
            ASSERT_TRUE(history.CanUndo());
            history.Undo();
            ASSERT_EQ(Bytes(), states[p - 1]) << "seed " << seed << ", undone to " << p - 1;
            ASSERT_EQ(document->IsModified(), p - 1 != 0) << "seed " << seed;
        }
        ASSERT_FALSE(history.CanUndo()) << "seed " << seed;
        for (size_t p = 1; p < states.size(); ++p) {
            history.Redo();
            ASSERT_EQ(Bytes(), states[p]) << "seed " << seed << ", redone to " << p;
            ASSERT_TRUE(document->IsModified());
        }
        ASSERT_FALSE(history.CanRedo()) << "seed " << seed;
    }
}

}

namespace {

// A memory failure inside an undo or a redo, at any allocation, leaves the document and the
// history as they were; the run that completes does the step.
TEST_F(HistoryTest, AnUndoOrRedoThatRunsOutOfMemoryChangesNothing)
{
    History& history = document->history;
    const std::string states0 = Bytes();
    std::mt19937 random(7);
    history.Record("Delete", [&] { document->DeleteSelection({document->FirstTrace()}); });
    history.Record("Fit", [&] { RandomCommand(random); });
    history.Record("Move", [&] {
        document->objects.OffsetAll(0.5f, 0.25f);
        document->SetModifiedFlag();
    });
    const std::string done = Bytes();
    // The failure the command boundary reports, whichever way the memory failure comes.
    const auto asBadAlloc = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const Failure& failure) {
            ASSERT_EQ(failure.Kind(), FailureKind::Memory);
            throw std::bad_alloc();
        }
    };
    const long undo = FailEveryAllocation([] {}, [&] { asBadAlloc([&] { history.Undo(); }); }, [&](long k) {
        ASSERT_EQ(Bytes(), done) << "allocation " << k;
        ASSERT_EQ(history.UndoLabel(), "Move") << "allocation " << k;
        ASSERT_FALSE(history.CanRedo()) << "allocation " << k;
    });
    EXPECT_GT(undo, 0);
    const std::string undone = Bytes();
    EXPECT_NE(undone, done);
    EXPECT_EQ(history.RedoLabel(), "Move");
    FailEveryAllocation([] {}, [&] { asBadAlloc([&] { history.Redo(); }); }, [&](long k) {
        ASSERT_EQ(Bytes(), undone) << "allocation " << k;
        ASSERT_EQ(history.RedoLabel(), "Move") << "allocation " << k;
    });
    EXPECT_EQ(Bytes(), done);
    history.Undo();
    history.Undo();
    history.Undo();
    EXPECT_EQ(Bytes(), states0);
}

}

namespace {

// A command that fails part-way or is stopped leaves no step and no change, also when the
// failure was reported inside it (a nested recording that failed).
TEST_F(HistoryTest, AFailedOrStoppedCommandLeavesNoStepAndNoChange)
{
    History& history = document->history;
    const std::string before = Bytes();
    EXPECT_THROW(history.Record("Delete", [&] {
        document->DeleteSelection({document->FirstTrace()});
        ThrowMemory("test");
    }),
                 Failure);
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(document->GetTraces().size(), 4u);

    history.Record("Cut", [&] {
        EXPECT_THROW(history.Record("Delete", [&] {
            document->DeleteSelection({document->GetTraces().back()});
            throw WorkStopped();
        }),
                     WorkStopped);
    });
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(history.CanUndo());
    EXPECT_FALSE(document->IsModified());
}

// The menu names what Undo and Redo would take; steps done after an undo drop what could be
// redone; the memory budget lets go of the oldest steps first.
TEST_F(HistoryTest, LabelsRedoBranchAndBudget)
{
    History& history = document->history;
    EXPECT_EQ(history.UndoLabel(), "");
    history.Record("Center Page", [&] { document->CenterPage(); });
    history.Record("Move", [&] {
        document->objects.OffsetAll(1, 0);
        document->SetModifiedFlag();
    });
    EXPECT_EQ(history.UndoLabel(), "Move");
    history.Undo();
    EXPECT_EQ(history.UndoLabel(), "Center Page");
    EXPECT_EQ(history.RedoLabel(), "Move");
    history.Record("Smooth", [&] { SmoothCommand(*document, *document->FirstTrace(), 3, host); });
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.UndoLabel(), "Smooth");

    // A fit of 100000 points deleted again: its 1.6 MB are the history's alone, beyond a budget of
    // 1 MB, so the older steps go and the newest stays.
    programState.settings.undoMemoryMB = 1;
    history.Record("Fit", [&] {
        FitTrace(*document, *document->FirstTrace(), Polynomial(1, 100000, 1, 9),
                 host, log);
    });
    EXPECT_EQ(history.UndoLabel(), "Fit");
    EXPECT_LT(history.MemoryInUse(), size_t(1) << 20);
    history.Record("Delete", [&] { document->DeleteSelection({document->GetTraces().back()}); });
    EXPECT_GT(history.MemoryInUse(), size_t(1600000));
    history.Undo();
    EXPECT_FALSE(history.CanUndo());
    // The saved state went with the oldest steps: no state the history reaches is unmodified.
    EXPECT_TRUE(document->IsModified());
}

// Undone away, an object keeps its identity: the same object comes back with its id, so windows
// and selections that keep ids find it again.
TEST_F(HistoryTest, AnObjectUndoneBackIsTheSameObjectWithItsId)
{
    History& history = document->history;
    Trace* trace = document->GetTraces().back();
    const ObjectId id = trace->Id();
    history.Record("Delete", [&] { document->DeleteSelection({trace}); });
    EXPECT_EQ(document->objects.Find(id), nullptr);
    history.Undo();
    EXPECT_EQ(document->objects.Find(id), trace);
    history.Redo();
    EXPECT_EQ(document->objects.Find(id), nullptr);
}

}

namespace {

// A change made outside any step (a command that is none) becomes a step of its own at the
// next undo or command, so undoing and redoing never loses it.
TEST_F(HistoryTest, AChangeMadeOutsideAnyStepIsNeverLost)
{
    History& history = document->history;
    const std::string start = Bytes();
    history.Record("Move", [&] {
        document->objects.OffsetAll(0.5f, 0);
        document->SetModifiedFlag();
    });
    const std::string moved = Bytes();
    document->OpenDataFile((directory / "c.dat").string(), view.get(), {}, false);
    const std::string opened = Bytes();
    ASSERT_NE(opened, moved);
    history.Undo();
    EXPECT_EQ(Bytes(), moved);
    EXPECT_EQ(history.RedoLabel(), "Change");
    history.Undo();
    EXPECT_EQ(Bytes(), start);
    history.Redo();
    history.Redo();
    EXPECT_EQ(Bytes(), opened);

    // Caught up before a recorded command, too.
    document->CenterPage();
    const std::string centred = Bytes();
    history.Record("Move", [&] {
        document->objects.OffsetAll(0, 0.5f);
        document->SetModifiedFlag();
    });
    history.Undo();
    EXPECT_EQ(Bytes(), centred);
    history.Undo();
    EXPECT_EQ(Bytes(), opened);

    // A change the history accepts (a followed file grew) is no step; steps of other objects
    // leave it as it is.
    history.Redo();
    history.Redo();
    Trace& trace = *document->FirstTrace();
    history.Record("Line Settings", [&] {
        LineFormat line = trace.LineShown();
        line.penStyle = 2;
        trace.ApplyLine(line);
        document->SetModifiedFlag();
    });
    All<VisibleOLE>().front()->angle = 450;
    history.Accept();
    const std::string accepted = Bytes();
    EXPECT_EQ(history.UndoLabel(), "Line Settings");
    history.Undo();
    EXPECT_EQ(All<VisibleOLE>().front()->angle, 450);
    history.Redo();
    EXPECT_EQ(Bytes(), accepted);
}

}
