#pragma once
// The catalogue of label sheets: presets in the system database (WL.MDB), the user's own sheets
// (user.mdb), the shapes of sheets with an overlay, and the template designs.

#include "app/ProgramEnvironment.h"
#include "app/db/Database.h"
#include "document/FrameRecord.h"
#include "document/SheetSettings.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// Kinds of template designs: quick address labels and quick barcode labels.
enum TemplateKind : int { kTemplateAddress = 3, kTemplateBarcode = 4 };

// One row of a preset table.
struct SheetPreset {
    qint32 Id = 0;
    QString Name;
    QString Desc;
    QString Kind;
    bool direct = false;  // a landscape preset: turned when chosen
    qint16 Type = 0;      // sheet kind
    float PageWidth = 0, PageHeight = 0, TopMargin = 0, LeftMargin = 0;
    float Width = 0, Height = 0, VPitch = 0, HPitch = 0;
    qint16 Cols = 0, Rows = 0, Shape = 0;
    bool userSheet = false;  // from user.mdb
};

class SheetCatalogue {
public:
    explicit SheetCatalogue(const ProgramEnvironment& env);
    ~SheetCatalogue();

    // Opens the system and user databases. Returns the full path of the first missing file, or
    // an empty text when both are there.
    QString Open();
    bool HasSystem() const { return mSystem != nullptr; }
    bool HasUser() const { return mUser != nullptr; }

    // "코드별로 전체 나열", every category of the presets in ascending order, then "사용자정의"
    // when the user's database exists.
    QStringList Categories() const;
    // The sheets of a category (index into Categories()), in catalogue order.
    std::vector<SheetPreset> Presets(int categoryIndex) const;
    std::optional<SheetPreset> Preset(qint32 id, bool userSheet) const;
    // The text of a preset's list entry: user sheets by name; presets by their code padded to
    // twelve characters and the description.
    static QString ListText(const SheetPreset& p);

    // The sheet a preset gives, turned when landscape; for whole-sheet kinds with the sheet
    // picture and its rectangle.
    SheetSettings MakeSheet(const SheetPreset& p, bool landscape) const;
    // The shapes kept for a sheet name in the system database, in table order.
    std::vector<FrameRecord> Shapes(const QString& sheetName) const;

    enum class DeleteResult { Deleted, NotUserSheet, Failed };
    DeleteResult DeleteSheet(const SheetPreset& p);

    // A new user sheet. Returns 0 when saved, or the number of the message that refuses it:
    // 5086 no name, 5087 the name exists, 5088 it could not be saved.
    struct NewSheet {
        QString name;
        int direction = 0;  // 0 portrait, 1 landscape
        int paper = 0;      // 0 cut sheets, 1 continuous
        // page width, page height, top margin, left margin, columns, rows, label width, label
        // height, vertical gap, horizontal gap, as typed
        QStringList values;
        int shape = 0;
    };
    int AddUserSheet(const NewSheet& sheet);

    // Template designs of a kind (TemplateKind) in the program's template folder.
    QStringList Templates(int kind) const;
    QString TemplatePath(const QString& fileName) const;

private:
    ProgramEnvironment mEnv;
    std::unique_ptr<db::Database> mSystem;
    std::unique_ptr<db::Database> mUser;
};

// The sheet stored in a design file, read like a catalogue entry (turned when its 방향 is set).
std::optional<SheetSettings> ReadDesignSheet(const QString& path);
