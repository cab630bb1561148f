/*
 * Keeps handlers and update rules by command number and routes a number along a chain of tables.
 * The routing functions share FindCommandTarget, so the enabled state, the check mark and the
 * handler come from the same table. RouteCommand asks the rule before it calls Run, which does not
 * check it again.
 */
#include "model/CommandTable.h"

#include <cassert>

void CommandTable::Add(int id, Handler run, Rule enabled, Rule checked)
{
    assert(run && "CommandTable::Add: give the command a handler (AddDisabled claims it without one)");
    // emplace leaves an existing entry as it is, so without asserts a repeated number keeps its
    // first handler.
    const bool added = commands.emplace(id, Command{std::move(run), std::move(enabled), std::move(checked)}).second;
    assert(added && "CommandTable::Add: a command number is added once per table");
    (void)added;
}

void CommandTable::AddDisabled(int id)
{
    // The handler stays empty; the rule that returns false keeps RouteCommand from reaching Run.
    const bool added = commands.emplace(id, Command{{}, [] { return false; }, {}}).second;
    assert(added && "CommandTable::AddDisabled: a command number is added once per table");
    (void)added;
}

bool CommandTable::IsEnabled(int id) const
{
    const auto it = commands.find(id);
    assert(it != commands.end() && "CommandTable::IsEnabled: ask the table that has the command");
    return !it->second.enabled || it->second.enabled();
}

bool CommandTable::IsChecked(int id) const
{
    const auto it = commands.find(id);
    assert(it != commands.end() && "CommandTable::IsChecked: ask the table that has the command");
    return it->second.checked && it->second.checked();
}

void CommandTable::Run(int id) const
{
    const auto it = commands.find(id);
    assert(it != commands.end() && it->second.run && "CommandTable::Run: run an enabled command of this table");
    it->second.run();
}

const CommandTable* FindCommandTarget(std::span<const CommandTable* const> chain, int id)
{
    // Has ignores the rule, so a table that has id disabled still ends the search and later tables
    // are not asked.
    for (const CommandTable* table : chain)
        if (table && table->Has(id))
            return table;
    return nullptr;
}

bool IsCommandEnabled(std::span<const CommandTable* const> chain, int id)
{
    const CommandTable* target = FindCommandTarget(chain, id);
    return target && target->IsEnabled(id);
}

bool IsCommandChecked(std::span<const CommandTable* const> chain, int id)
{
    const CommandTable* target = FindCommandTarget(chain, id);
    return target && target->IsChecked(id);
}

bool RouteCommand(std::span<const CommandTable* const> chain, int id)
{
    const CommandTable* target = FindCommandTarget(chain, id);
    if (!target || !target->IsEnabled(id))
        return false;
    target->Run(id);
    return true;
}

std::string StepLabelOf(const std::string& menuText)
{
    std::string label;
    for (size_t i = 0; i < menuText.size() && menuText[i] != '\t'; ++i) {
        // A single mark is dropped and a doubled one gives one ampersand: "Save && E&xit..."
        // followed by a tab and "Ctrl+Q" becomes "Save & Exit".
        if (menuText[i] == '&' && i + 1 < menuText.size() && menuText[i + 1] != '&')
            continue;
        label += menuText[i];
        if (menuText[i] == '&')
            ++i;
    }
    while (!label.empty() && (label.back() == '.' || label.back() == ' '))
        label.pop_back();
    return label;
}
