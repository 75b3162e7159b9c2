#pragma once
// The one design the program holds: its sheet, its frames, the sheet's shapes, the bound list and
// its file name. Plain data; the operations live with the code that owns them.

#include "document/FrameRecord.h"
#include "document/SheetSettings.h"

#include <vector>

// Source kinds of a bound list (LabelDocument::DBType): the position of the source's entry in the
// list-open dialog.
enum ListKind : qint16 {
    kListProgramFile = 0,  // the program's own list file (.adb)
    kListAvery = 1,        // an Avery data file (.avd) with its name file
    kListAccess = 2,
    kListExcel3 = 3,
    kListExcel4 = 4,
    kListExcel5 = 5,
    kListExcel97 = 6,
    kListDBase3 = 7,
    kListDBase4 = 8,
    kListDBase5 = 9,
    kListParadox3 = 10,
    kListParadox4 = 11,
    kListParadox5 = 12,
    kListFoxPro20 = 13,
    kListFoxPro25 = 14,
    kListFoxPro26 = 15,
    kListHtml = 16,
    kListText = 17,
    kListProtected = 18,  // the program's password-protected list file (.tdb)
    kListOdbc = 19,
    kListPhoneMemo21 = 21,
    kListPhoneMemo22 = 22,
    kListCompanyInfo = 23,
    kListPhoneMemo25 = 25,
    kListServer = 30,  // a program list on a PostgreSQL server (DataDBPath holds its address)
};

// The program's own lists (a list file or a table on a server): wlIndex, wlPrnSel, wlPrnCount
// and the user's fields.
inline bool IsProgramList(int kind) {
    return kind == kListProgramFile || kind == kListServer;
}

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
    qint16 DBType = kListProgramFile;

    bool DesignLocked = false;
    bool DesignChanged = false;
    QString FileName;   // full path
    QString FileTitle;  // shown in the window caption

    static constexpr int kMaxFrames = 32767;

    ListKind ListSourceKind() const { return ListKind(DBType); }

    void ClearBinding() {
        DataUsed = false;
        DataDBPath.clear();
        DataTblName.clear();
        DBConnectStr.clear();
        DataFilter.clear();
        DBType = kListProgramFile;
    }
    // Scales every frame from one label size to another (mm); whole-sheet designs keep theirs.
    void ScaleFrames(float oldWidth, float oldHeight, float newWidth, float newHeight);
};
