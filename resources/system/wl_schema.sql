-- Sheet catalogue (WL.MDB and user.mdb): presets and the shapes of sheets with an overlay.
-- Column types follow the program's engine: SMALLINT = Integer, INTEGER = Long, SINGLE = Single,
-- VARCHAR(n) = Text(n), BOOLEAN = Boolean, BLOB = Long Binary, LONGTEXT = Memo.
PRAGMA application_id = 1414941775;
CREATE TABLE [LabelPset0] (
  [Id] INTEGER CONSTRAINT [PrimaryKey] PRIMARY KEY AUTOINCREMENT,
  [Name] VARCHAR(50),
  [Desc] VARCHAR(255),
  [Kind] VARCHAR(50),
  [direct] SMALLINT DEFAULT 0,
  [Type] SMALLINT DEFAULT 0,
  [PageWidth] SINGLE, [PageHeight] SINGLE, [TopMargin] SINGLE, [LeftMargin] SINGLE,
  [Width] SINGLE, [Height] SINGLE, [VPitch] SINGLE, [HPitch] SINGLE,
  [Cols] SMALLINT, [Rows] SMALLINT, [Shape] SMALLINT DEFAULT 0,
  [order] INTEGER DEFAULT 0
);
CREATE INDEX [LabelPset0.Name] ON [LabelPset0] ([Name]);
CREATE INDEX [LabelPset0.Kind] ON [LabelPset0] ([Kind]);
