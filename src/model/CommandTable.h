#pragma once
// The commands one command target handles (a page view, a graph document, the main frame, the
// application): each command number with its handler and its update rule. A menu item, an
// accelerator or a toolbar button routes its number through the chain of targets of the active
// window, view first, then its document, the main frame and the application; the first target
// whose table has the number handles it and tells whether the item is enabled (and checked).
// A target can also claim a number as disabled, which stops the search there (the log window's
// Save and the edit commands it has no handler for).
#include <functional>
#include <map>
#include <span>
#include <string>

class CommandTable {
public:
    using Handler = std::function<void()>;
    using Rule = std::function<bool()>;

    // Handles id with run; enabled (empty: always enabled) is the update rule; checked (empty:
    // never checked) the check mark of a toggle. A number is added once per table.
    void Add(int id, Handler run, Rule enabled = {}, Rule checked = {});
    // Claims id as always disabled in this target.
    void AddDisabled(int id);

    bool Has(int id) const { return commands.count(id) != 0; }
    // The update rule of id, which this table must have.
    bool IsEnabled(int id) const;
    bool IsChecked(int id) const;
    // Runs the handler of id, which this table must have and which must be enabled.
    void Run(int id) const;

private:
    struct Command {
        Handler run;
        Rule enabled;
        Rule checked;
    };
    std::map<int, Command> commands;
};

// The first table of chain (view first; null entries are skipped) that has id, or null when
// none has it: an item nobody handles is disabled.
const CommandTable* FindCommandTarget(std::span<const CommandTable* const> chain, int id);

// The name of the history step a menu item makes: its text without the mnemonic marks, the
// accelerator after a tab and trailing dots ("&Format..." gives "Format").
std::string StepLabelOf(const std::string& menuText);

// Routing through chain: true when some target handles id and its rule enables it.
bool IsCommandEnabled(std::span<const CommandTable* const> chain, int id);
bool IsCommandChecked(std::span<const CommandTable* const> chain, int id);
// Runs id in the first target that has it, when enabled there; false when nothing ran.
bool RouteCommand(std::span<const CommandTable* const> chain, int id);
