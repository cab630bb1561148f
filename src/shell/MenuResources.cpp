/*
 * Holds the shell's fixed user-interface data: menu trees, command texts and prompts, help
 * anchors, shortcut keys, history labels and toolbar order. The command number is the key that
 * joins them, and the menu builders fetch their wording through CommandText, so a menu text is
 * changed in one row. Each table is a function-local static, built on the first call that needs it
 * and not modified afterwards. The accessors that return references therefore give ones that stay
 * valid while the program runs. A lookup by an unlisted command gives an empty string, whereas an
 * unlisted menu number throws.
 */
#include "shell/MenuResources.h"

#include <cassert>
#include <map>

#include "model/CommandIds.h"
#include "model/Messages.h"

namespace {
using namespace CommandId;

struct CommandResource {
    // '&' marks the mnemonic letter, and what follows the tab is the shortcut as shown. The keys
    // themselves are listed apart in Accelerators, so a changed shortcut has to be edited in both
    // tables.
    std::string text;
    std::string prompt;
};

// CommandText, CommandPrompt and MenuCommands all read this table. Help, NextPane, PreviousPane
// and the recent-file commands have a key or a help topic elsewhere but no row here, so their
// texts come back empty and MenuCommands leaves them out.
const std::map<int, CommandResource>& Commands()
{
    // The map sorts by command number, so the order of these rows has no effect. Of two rows with
    // the same number only one would be kept, without any error.
    static const std::map<int, CommandResource> table = {
        {OpenDataFile, {"Open Data &File\tCtrl+D", "Open a data file to plot"}},
        {FileSettings, {"File &Settings", "Modify data file properties"}},
        {FormatAxes, {"&Axes", "Modify axis settings"}},
        {FormatObject, {"&Object", "Modify any object settings"}},
        {Interpolate, {"&Interpolate", "Interpolate or extrapolate values from a data set"}},
        {LogWindow, {"&Log Window", "Show output log window"}},
        {LogClose, {"&Close", "Hide the log window"}},
        {DataZoom, {"Data &Zoom", "Set axis limits based on focus rectangle"}},
        {DataUnzoom, {"Data &Unzoom", "Undo last zoom"}},
        {DataReadout, {"&Data Readout", "Read cursor position in data coordinates"}},
        {FitPolynomial, {"&Polynomial", "Fit to polynomial"}},
        {FitPower, {"Po&wer", "Fit to ax^n"}},
        {FitExponential, {"&Exponential", "Fit to a exp(b x)"}},
        {FitGaussian, {"&Gaussian", "Fit to  a exp(-b^2 (x-xo)^2 )"}},
        {RereadData, {"&Reread  Data", "Reread data file from disk"}},
        {FollowDataFiles, {"&Follow Data Files", "Read the data files again as they grow"}},
        {Integrate, {"Inte&grate", "Integrate Data"}},
        {InsertLabel, {"Insert &Glyphora Label", "Launch Glyphora to make a text label"}},
        {InsertLegend, {"Insert Leg&end", "Add a legend of the graph's traces"}},
        {WriteData, {"&Write Data ", "Write x-y data to two column ASCII file"}},
        {Smooth, {"&Smooth", "Smooth data using moving average"}},
        {Defaults, {"&Defaults", "Allows default settings to be altered"}},
        {CenterPage, {"&Center Page", "Centers all objects on the page"}},
        {ViewScale, {"&View Scale", "Changes the scale of the display"}},
        {ErrorBars, {"&Error Bars", "Adds error bars to a plot"}},
        {Export, {"&Export...", "Save the page as a PNG, SVG or PDF file"}},
        {FileNew, {"&New\tCtrl+N", "Create a new graph"}},
        {FileOpen, {"&Open...\tCtrl+O", "Open an existing graph"}},
        {FileClose, {"&Close\tCtrl+W", "Close the active graph"}},
        {FileSave, {"&Save\tCtrl+S", "Save the active document"}},
        {FileSaveAs, {"Save &As...\tCtrl+Shift+S", "Save the active document with a new name"}},
        {PrintSetup, {"P&rint Setup...", "Change the printer and printing options"}},
        {Print, {"&Print...\tCtrl+P", "Print the active graph"}},
        {PrintPreview, {"Print Pre&view", "Show the printed page"}},
        {EditUndo, {"&Undo\tCtrl+Z", "Undo the last action"}},
        {EditRedo, {"&Redo\tCtrl+Y", "Redo the previously undone action"}},
        {EditCut, {"Cu&t\tCtrl+X", "Cut the selection and put it on the clipboard"}},
        {EditCopy, {"&Copy\tCtrl+C", "Copy the selection and put it on the clipboard"}},
        {EditPaste, {"&Paste\tCtrl+V", "Insert the clipboard's contents"}},
        {EditPasteLink, {"Paste &Link", "Insert the clipboard's contents as a linked object"}},
        {EditDelete, {"Delete\tDel", "Delete the selection"}},
        {InsertObject, {"Insert &New Object...", "Insert an embedded object"}},
        {EditLinks, {"Lin&ks...", "Edit the links of the graph"}},
        {ObjectVerb, {"&Object", "Open the selected embedded object for editing"}},
        {WindowNew, {"&New Window", "Open another window for the active document"}},
        {WindowArrange, {"&Arrange Icons", "Arrange the minimised windows"}},
        {WindowCascade, {"&Cascade", "Arrange the windows so that they overlap"}},
        {WindowTile, {"&Tile", "Arrange the windows side by side"}},
        {About, {"&About PLOTANZA...", "Show the program's name and version"}},
        {Exit, {"E&xit\tCtrl+Q", "Quit Plotanza; asks to save changed graphs"}},
        {HelpIndex, {"&Index", "List the help topics"}},
        {HelpUsing, {"&Using Help", "Show how to use the help window"}},
        {ContextHelp, {"&What's This?\tShift+F1", "Show what the next button or menu item clicked does"}},
        {ViewToolbar, {"&Toolbar", "Show or hide the toolbar"}},
        {ViewStatusBar, {"&Status Bar", "Show or hide the status bar"}},
    };
    return table;
}

// Copies the text out of the command table. A command without a row there gives an item with an
// empty text, not an error, so a new menu command needs its row first.
MenuItem Item(int id) { return {id, CommandText(id), {}}; }
// Keeps all defaults. Id 0 alone does not mean a separator, since a popup has it too; the empty
// popup list decides.
MenuItem Separator() { return {}; }
// Has id 0 like a separator, so the item list must not be empty: a popup without items would be
// read as a separator.
MenuItem Popup(std::string text, std::vector<MenuItem> items) { return {0, std::move(text), std::move(items)}; }

// The File menu while no document is open, hence without close, save or print. The graph and log
// bars do not build on it; they spell out their own File menus in MenuBar, so an item meant for
// all three has to be added in each.
MenuItem FileMenuNoDocument()
{
    return Popup("&File", {Item(FileNew), Item(FileOpen), Separator(), Item(PrintSetup), Separator(),
                           {MenuResource::RecentFiles, {}, {}}, Separator(), Item(Exit)});
}

// With graph false, as for the log and the empty shell, only the two bar toggles remain. The
// separator is inserted together with the page items, so the short menu does not end in one.
MenuItem ViewMenu(bool graph)
{
    std::vector<MenuItem> items = {Item(ViewToolbar), Item(ViewStatusBar)};
    if (graph)
        items.insert(items.end(), {Separator(), Item(ViewScale), Item(CenterPage)});
    return Popup("&View", std::move(items));
}

// document is true for the log as well as for a graph, since both bars offer the window
// arrangement commands.
MenuItem WindowMenu(bool document)
{
    std::vector<MenuItem> items;
    // The trailing separator belongs to this group. Without a document the list stays empty here
    // and the menu starts directly with the log item.
    if (document)
        items = {Item(WindowNew), Item(WindowCascade), Item(WindowTile), Item(WindowArrange), Separator()};
    // Offered in every bar, because the log window hides instead of closing and must be reachable
    // again from any state.
    items.push_back(Item(LogWindow));
    // A marker, not a command: its negative id cannot match a row of the command table, and its
    // text stays empty.
    items.push_back({MenuResource::WindowList, {}, {}});
    return Popup("&Window", std::move(items));
}

MenuItem HelpMenu()
{
    return Popup("&Help", {Item(HelpIndex), Item(HelpUsing), Item(ContextHelp), Separator(), Item(About)});
}
}

// Builds all three bars on the first call, copying the command texts into the trees at that
// moment. The result is shared and constant, so a text that varies, such as the one from
// HistoryMenuText, has to be set on whatever is made from the tree, not in it.
const std::vector<MenuItem>& MenuBar(int menu)
{
    // The log's bar keeps commands that OutDoc registers as disabled, such as Save, Undo and
    // Paste, so they show there without being usable. It has LogClose where the graph's bar has
    // FileClose, and no Data menu. The Fit popup inside Data shows that popups may nest, so code
    // that walks a tree has to recurse.
    static const std::map<int, std::vector<MenuItem>> menus = {
        {MenuResource::NoDocument,
         {FileMenuNoDocument(), ViewMenu(false), Popup("F&ormat", {Item(Defaults)}), WindowMenu(false), HelpMenu()}},
        {MenuResource::Graph,
         {Popup("&File", {Item(FileNew), Item(FileOpen), Item(FileClose), Item(FileSave), Item(FileSaveAs), Separator(),
                          Item(OpenDataFile), Item(Export), Separator(), Item(Print), Item(PrintPreview),
                          Item(PrintSetup), Separator(), {MenuResource::RecentFiles, {}, {}}, Separator(), Item(Exit)}),
          Popup("&Edit", {Item(EditUndo), Item(EditRedo), Separator(), Item(EditCut), Item(EditCopy), Item(EditPaste),
                          Item(EditPasteLink), Item(EditDelete), Separator(), Item(InsertObject), Item(InsertLabel), Item(InsertLegend),
                          Item(EditLinks), Item(ObjectVerb)}),
          ViewMenu(true),
          Popup("F&ormat", {Item(FileSettings), Item(FormatAxes), Item(FormatObject), Separator(), Item(Defaults)}),
          Popup("&Data", {Item(RereadData), Item(FollowDataFiles), Item(WriteData), Separator(), Item(DataZoom), Item(DataUnzoom),
                          Item(DataReadout), Item(ErrorBars), Separator(), Item(Interpolate), Item(Integrate),
                          Item(Smooth),
                          Popup("Fi&t", {Item(FitPolynomial), Item(FitPower), Item(FitExponential), Item(FitGaussian)})}),
          WindowMenu(true), HelpMenu()}},
        {MenuResource::Log,
         {Popup("&File", {Item(FileNew), Item(FileOpen), Item(LogClose), Item(FileSave), Item(FileSaveAs), Separator(),
                          Item(OpenDataFile), Separator(), Item(Print), Item(PrintSetup), Separator(),
                          {MenuResource::RecentFiles, {}, {}}, Separator(), Item(Exit)}),
          Popup("&Edit", {Item(EditUndo), Item(EditRedo), Separator(), Item(EditCut), Item(EditCopy),
                          Item(EditPaste), Item(EditPasteLink), Item(EditDelete)}),
          ViewMenu(false), Popup("F&ormat", {Item(Defaults)}), WindowMenu(true), HelpMenu()}},
    };
    // Throws std::out_of_range for a number other than NoDocument, Graph or Log; there is no empty
    // fallback as with the texts.
    return menus.at(menu);
}

// Gives the full text with mnemonic and shortcut, for example "&New\tCtrl+N" for FileNew. A caller
// that wants a bare name has to strip both.
const std::string& CommandText(int id)
{
    // Static because the function returns a reference, which would dangle if it referred to a
    // local string.
    static const std::string none;
    const auto it = Commands().find(id);
    return it == Commands().end() ? none : it->second.text;
}

// An empty result covers both an unknown command and one without a prompt; the caller cannot tell
// them apart.
const std::string& CommandPrompt(int id)
{
    static const std::string none;
    const auto it = Commands().find(id);
    return it == Commands().end() ? none : it->second.prompt;
}

// Walks the map, which yields the numbers in ascending order without a sort. The vector is the
// caller's own copy.
std::vector<int> MenuCommands()
{
    std::vector<int> ids;
    for (const auto& [id, resource] : Commands())
        ids.push_back(id);
    return ids;
}

// Separate from the command table because it also covers commands without a menu text: Help itself
// and the recent files.
const std::string& CommandHelpTopic(int id)
{
    // The recent-file commands take four consecutive numbers from RecentFile1 and share one topic.
    // A fifth entry would need its own row here, or it would have no help.
    static const std::map<int, std::string> topics = {
        {OpenDataFile, "cmd-open-data-file"},   {FileSettings, "cmd-file-settings"},
        {FormatAxes, "cmd-format-axes"},        {FormatObject, "cmd-format-object"},
        {Interpolate, "cmd-interpolate"},       {LogWindow, "cmd-log-window"},
        {LogClose, "cmd-log-close"},            {DataZoom, "cmd-data-zoom"},
        {DataUnzoom, "cmd-data-unzoom"},        {DataReadout, "cmd-data-readout"},
        {FitPolynomial, "cmd-fit-polynomial"},  {FitPower, "cmd-fit-power"},
        {FitExponential, "cmd-fit-exponential"}, {FitGaussian, "cmd-fit-gaussian"},
        {RereadData, "cmd-reread-data"},        {FollowDataFiles, "cmd-follow-data-files"},
        {Integrate, "cmd-integrate"},
        {InsertLabel, "cmd-insert-label"},      {InsertLegend, "cmd-insert-legend"},
        {WriteData, "cmd-write-data"},
        {Smooth, "cmd-smooth"},                 {Defaults, "cmd-defaults"},
        {CenterPage, "cmd-center-page"},        {ViewScale, "cmd-view-scale"},
        {ErrorBars, "cmd-error-bars"},          {Export, "cmd-export"},
        {FileNew, "cmd-file-new"},              {FileOpen, "cmd-file-open"},
        {FileClose, "cmd-file-close"},          {FileSave, "cmd-file-save"},
        {FileSaveAs, "cmd-file-save-as"},       {PrintSetup, "cmd-print-setup"},
        {Print, "cmd-print"},                   {PrintPreview, "cmd-print-preview"},
        {EditUndo, "cmd-edit-undo"},            {EditRedo, "cmd-edit-redo"},
        {EditCut, "cmd-edit-cut"},              {EditCopy, "cmd-edit-copy"},
        {EditPaste, "cmd-edit-paste"},          {EditPasteLink, "cmd-edit-paste-link"},
        {EditDelete, "cmd-edit-delete"},        {InsertObject, "cmd-insert-object"},
        {EditLinks, "cmd-edit-links"},          {ObjectVerb, "cmd-object-verb"},
        {WindowNew, "cmd-window-new"},          {WindowArrange, "cmd-window-arrange"},
        {WindowCascade, "cmd-window-cascade"},  {WindowTile, "cmd-window-tile"},
        {About, "cmd-about"},                   {Exit, "cmd-exit"},
        {HelpIndex, "cmd-help-index"},          {HelpUsing, "cmd-help-using"},
        {ContextHelp, "cmd-context-help"},      {Help, "cmd-help"},
        {ViewToolbar, "cmd-view-toolbar"},      {ViewStatusBar, "cmd-view-status-bar"},
        {RecentFile1, "cmd-recent-file"},       {RecentFile1 + 1, "cmd-recent-file"},
        {RecentFile1 + 2, "cmd-recent-file"},   {RecentFile1 + 3, "cmd-recent-file"},
    };
    static const std::string none;
    const auto it = topics.find(id);
    return it == topics.end() ? none : it->second;
}

// A list and not a map, because a command may have more than one key: Copy answers to Ctrl+C and
// Ctrl+Insert, Undo to Ctrl+Z and Alt+Backspace. A search by command must therefore not stop at
// the first match.
const std::vector<Accelerator>& Accelerators()
{
    // Each key sequence stands here once. Qt treats a shortcut held by two active actions as
    // ambiguous and runs neither, so check the whole table before adding a key.
    static const std::vector<Accelerator> table = {
        {EditCopy, QKeySequence(Qt::CTRL | Qt::Key_C)},         {OpenDataFile, QKeySequence(Qt::CTRL | Qt::Key_D)},
        {FileNew, QKeySequence(Qt::CTRL | Qt::Key_N)},          {FileOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {Print, QKeySequence(Qt::CTRL | Qt::Key_P)},            {FileSave, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {EditPaste, QKeySequence(Qt::CTRL | Qt::Key_V)},        {EditUndo, QKeySequence(Qt::ALT | Qt::Key_Backspace)},
        {EditDelete, QKeySequence(Qt::Key_Delete)},             {EditCut, QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
        {Help, QKeySequence(Qt::Key_F1)},                       {ContextHelp, QKeySequence(Qt::SHIFT | Qt::Key_F1)},
        {NextPane, QKeySequence(Qt::Key_F6)},                   {PreviousPane, QKeySequence(Qt::SHIFT | Qt::Key_F6)},
        {EditCopy, QKeySequence(Qt::CTRL | Qt::Key_Insert)},    {EditPaste, QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
        {EditCut, QKeySequence(Qt::CTRL | Qt::Key_X)},          {EditUndo, QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {EditRedo, QKeySequence(Qt::CTRL | Qt::Key_Y)},         {EditRedo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {Exit, QKeySequence(Qt::CTRL | Qt::Key_Q)},             {FileSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {FileClose, QKeySequence(Qt::CTRL | Qt::Key_W)},
    };
    return table;
}

// The empty result is meaningful: it marks a command that makes no history step. A new command
// that changes a graph needs a row here to be named in the Undo and Redo items. Several commands
// may share a label, as the four fits do.
const std::string& StepLabel(int id)
{
    // The labels for Cut, Paste and Delete are loaded from the message table when the map is built
    // and kept as copies.
    static const std::map<int, std::string> labels = {
        {OpenDataFile, "Open Data File"}, {FileSettings, "File Settings"}, {FormatAxes, "Format Axes"},
        {FormatObject, "Format Object"},  {RereadData, "Reread Data"},     {DataZoom, "Data Zoom"},
        {DataUnzoom, "Data Unzoom"},      {ErrorBars, "Error Bars"},       {Smooth, "Smooth"},
        {FitPolynomial, "Fit"},           {FitPower, "Fit"},               {FitExponential, "Fit"},
        {FitGaussian, "Fit"},             {CenterPage, "Center Page"},     {EditCut, LoadString(MessageId::StepCut)},
        {EditPaste, LoadString(MessageId::StepPaste)}, {EditPasteLink, "Paste Link"},
        {EditDelete, LoadString(MessageId::StepDelete)}, {InsertObject, "Insert Object"},
        {InsertLabel, "Insert Label"},    {InsertLegend, "Insert Legend"},
    };
    static const std::string none;
    const auto it = labels.find(id);
    return it == labels.end() ? none : it->second;
}

// Puts the label between the command's name and its shortcut. For EditUndo and "Fit", the tab in
// "&Undo\tCtrl+Z" is at index 5, so "&Undo", a space, "Fit" and "\tCtrl+Z" are joined.
std::string HistoryMenuText(int id, const std::string& label)
{
    // The split below relies on a tab in the text, which both of these commands have. Without one,
    // find would give npos and the second substr would throw.
    assert((id == EditUndo || id == EditRedo) && "HistoryMenuText: for Undo and Redo");
    const std::string& text = CommandText(id);
    // Returning early avoids a stray space before the tab.
    if (label.empty())
        return text;
    const size_t tab = text.find('\t');
    return text.substr(0, tab) + " " + label + text.substr(tab);
}

// A 0 can serve as a gap because command numbers are positive. The two gaps make groups of four,
// four and three buttons.
const std::vector<int>& ToolbarButtons()
{
    static const std::vector<int> buttons = {FileNew,   FileOpen, FileSave,    OpenDataFile, 0,     EditCut,
                                             EditCopy,  EditPaste, InsertLabel, 0,            Print, About,
                                             ContextHelp};
    return buttons;
}

const std::string& IdlePrompt()
{
    static const std::string text = "For Help, press F1";
    return text;
}
