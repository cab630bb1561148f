#pragma once
// The host of the desktop programs on Qt Widgets: message boxes, the file, font and colour
// choosers, the wait cursor and progress dialogs, each owned by the program's active window so that it is modal
// for the whole program. A message's detail is the box's informative text.
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

#include "platform/Host.h"

class QFontDialog;
class QWidget;

class QtHost : public Host {
public:
    // defaultCaption (the application title) captions a message given none; owner returns the
    // window that owns the dialogs (null: the application's active window).
    explicit QtHost(std::string defaultCaption, std::function<QWidget*()> owner = {});

    MessageAnswer Message(const std::string& text, const std::string& caption, MessageButtons buttons,
                          MessageIcon icon, const std::string& detail = {}) override;
    std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
    std::optional<FontChoice> ChooseFont(const FontChoice& initial) override;
    std::optional<Color> ChooseColor(Color initial) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    // A QtProgress owned by the owner window.
    std::unique_ptr<Progress> ShowProgress(const std::string& caption) override;

protected:
    QWidget* Owner() const;

private:
    std::string defaultCaption;
    std::function<QWidget*()> owner;
};

// The name filters of a file dialog from a filter text of caption and pattern pairs
// ("Data Files (*.dat) | *.dat | All Files (*.*) | *.* ||"): each caption with its patterns in
// parentheses, patterns separated by blanks; "*.*" becomes "*" (every file, with or without a dot).
QStringList QtNameFilters(const std::string& filter);

// The screen font of a description whose height is in screen pixels (negative: character height,
// positive: cell height, 0: 12 points) with its weight, italic, underline, strike-out and face.
QFont FontFromDescription(const FontDescription& description, double pixelsPerInch);

// The vertical pixels per inch of the primary screen (96 without one), as Qt reports it now.
double ScreenPixelsPerInch();

// The description of a chosen font on top of base (its other fields kept): the height as
// -(points x pixelsPerInch / 72) rounded, width 0, weight, italic, underline, strike-out, face and
// the symbol character set for a symbol face (ANSI otherwise).
FontDescription DescriptionFromFont(const QFont& font, double pixelsPerInch, const FontDescription& base);

// What a font chooser opened with start (made from initial) and left at chosen gives back: what
// the person did not change keeps initial's bytes, so OK without a change gives initial exactly.
// The face and character set are kept while the family is start's (the family that draws a face
// known by substitution, Arial as Liberation Sans), the height and width while the size is, and
// weight, italic, underline and strike-out each while it is the same.
FontDescription ChosenDescription(const FontDescription& initial, const QFont& start, const QFont& chosen,
                                  double pixelsPerInch);

// The font chooser's start for initial (height in screen pixels) at pointSizeTenths (0: from the
// height), listed under the family that draws its face.
QFont ChooserStart(const FontDescription& initial, int pointSizeTenths, double pixelsPerInch);

// Shows the face name in dialog's family field when the family listed for it is another (a face
// known by substitution, Arial listed as Liberation Sans), so the person sees the name the
// document keeps.
void ShowStoredFace(QFontDialog& dialog, const std::string& face);
