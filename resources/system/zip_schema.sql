-- Postal-code table (ZIP.MDB): address ranges by postal code, with the indexes the finder seeks on.
PRAGMA application_id = 1414941775;
CREATE TABLE [Zip] (
  [Zip0] VARCHAR(7), [Zip1] VARCHAR(20), [Zip2] VARCHAR(50),
  [Zip3] VARCHAR(50), [Zip4] VARCHAR(100), [Zip5] VARCHAR(50)
);
CREATE INDEX [Zip.ZIP0] ON [Zip] ([Zip0]);
CREATE INDEX [Zip.ZIP3] ON [Zip] ([Zip3]);
CREATE INDEX [Zip.ZIP4] ON [Zip] ([Zip4]);
CREATE INDEX [Zip.ZIP13] ON [Zip] ([Zip1], [Zip3]);
CREATE INDEX [Zip.ZIP14] ON [Zip] ([Zip1], [Zip4]);
CREATE INDEX [Zip.ZIP23] ON [Zip] ([Zip2], [Zip3]);
CREATE INDEX [Zip.ZIP24] ON [Zip] ([Zip2], [Zip4]);
CREATE INDEX [Zip.ZIP123] ON [Zip] ([Zip1], [Zip2], [Zip3]);
