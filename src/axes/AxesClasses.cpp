/*
 * Hands the class descriptor of each storable axis type to the caller's registry; no state is kept
 * here.
 */
#include "axes/AxesClasses.h"

#include "axes/Axis.h"
#include "axes/AxisTitle.h"
#include "axes/XAxis.h"
#include "axes/YAxis.h"
#include "axes/tickstruct.h"
#include "base/ClassRegistry.h"

void RegisterAxesClasses(ClassRegistry& registry)
{
    registry.Add(Axis::Class());
    registry.Add(XAxis::Class());
    registry.Add(YAxis::Class());
    registry.Add(tickstruct::Class());
    registry.Add(AxisTitle::Class());
}
