#pragma once
// The program's one settings record: read at start-up, written by the Defaults dialog, and read
// directly by the code that makes new axes, titles, labels, traces and views.
#include "model/Settings.h"

Settings& AppSettings();
