#pragma once
// The trace classes a graph file may hold.
class ClassRegistry;

// Adds "Trace" and "MemTrace" (schema 0).
void RegisterTraceClasses(ClassRegistry& registry);
