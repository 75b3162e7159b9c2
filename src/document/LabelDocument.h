#pragma once
// The one design the program holds: its sheet, its frames, the sheet's shapes, the bound list and
// its file name. Plain data; the operations live with the code that owns them.

#include "FrameRecord.h"
#include "SheetSettings.h"

#include <vector>

struct LabelDocument {
    ::SheetSettings SheetSettings;
    std::vector<FrameRecord> Frames;       // painting order: index 0 lies at the bottom
    std::vector<FrameRecord> SheetShapes;  // sheet kinds 5, 7 and 8 only
    Picture BackgroundPicture;             // kept through open and save

    // The bound list.
    bool DataUsed = false;
    QString DataDBPath;
    QString DataTblName;
    QString DBConnectStr;
    QString DataFilter;
    qint16 DBType = 0;

    bool DesignLocked = false;
    bool DesignChanged = false;
    QString FileName;   // full path
    QString FileTitle;  // shown in the window caption

    static constexpr int kMaxFrames = 32767;

    void ClearBinding() {
        DataUsed = false;
        DataDBPath.clear();
        DataTblName.clear();
        DBConnectStr.clear();
        DataFilter.clear();
        DBType = 0;
    }
    // Scales every frame from one label size to another (mm); whole-sheet designs keep theirs.
    void ScaleFrames(float oldWidth, float oldHeight, float newWidth, float newHeight);
};
