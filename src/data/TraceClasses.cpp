/*
 * Hands the caller's registry the runtime classes of the three trace types included here,
 * ErrorTrace supplying two.
 */
#include "data/TraceClasses.h"

#include "data/ErrorTrace.h"
#include "data/MemTrace.h"
#include "data/Trace.h"
#include "base/ClassRegistry.h"

void RegisterTraceClasses(ClassRegistry& registry)
{
    registry.Add(Trace::Class());
    registry.Add(MemTrace::Class());
    registry.Add(ErrorTrace::Class());
    registry.Add(ErrorTrace::OwnValuesClass());
}
