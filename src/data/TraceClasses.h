#pragma once
// The trace classes a graph file may hold.
class ClassRegistry;

// Adds "Trace", "MemTrace", "ErrorTrace" and "MemErrorTrace" (schema 0).
void RegisterTraceClasses(ClassRegistry& registry);
