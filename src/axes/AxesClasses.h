#pragma once
// The storable classes of the axes, for the registry a graph file is read with.
class ClassRegistry;

// Adds "Axis", "XAxis", "YAxis", "tickstruct" and "AxisTitle" (all schema 0).
void RegisterAxesClasses(ClassRegistry& registry);
