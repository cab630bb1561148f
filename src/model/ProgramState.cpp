/*
 * Follows a view through its document to the shared program state, returning its settings by
 * reference.
 */
#include "model/ProgramState.h"

#include <cassert>

#include "model/oledoc.h"

const Settings& SettingsOf(PageView* view)
{
    oledoc* document = view ? view->GetDocument() : nullptr;
    assert(document && "SettingsOf: new objects take their settings through a view of a document");
    return document->Program().settings;
}
