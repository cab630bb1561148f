#pragma once
// The installer's document: it holds and stores nothing; closing it ends the program.
#include <functional>
#include <utility>

class CInstallDoc {
public:
    // closeFrame closes the document's one window, which ends the program.
    explicit CInstallDoc(std::function<void()> closeFrame) : closeFrame(std::move(closeFrame)) {}

    void OnCloseDocument() { closeFrame(); }

private:
    std::function<void()> closeFrame;
};
