#pragma once

// A report viewer for window tests: counts what the printing commands would show instead of
// opening the preview or the designer.

#include "print/report_viewer.h"

class RecordingViewer final : public ReportViewer {
public:
    void showPreview(const PreparedReport&) override { ++previews; }
    void showDesigner(Report&) override { ++designs; }
    int previews = 0;
    int designs = 0;
};
