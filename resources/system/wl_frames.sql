CREATE TABLE [LabelFrame] (
  [Type] SMALLINT, [Top] SINGLE, [Left] SINGLE, [Width] SINGLE, [Height] SINGLE,
  [ColorB] INTEGER, [ColorF] INTEGER, [Cont] LONGTEXT, [Pic] BLOB,
  [Tag] SMALLINT, [Tag2] SINGLE, [Tag3] SINGLE, [Tag4] SINGLE, [Selected] BOOLEAN,
  [Code] VARCHAR(50)
);
CREATE INDEX [LabelFrame.Code] ON [LabelFrame] ([Code]);
