-- Sheets with shapes, made by hand. Kind 5 draws its shapes over the label on screen only;
-- kinds 7 and 8 are whole-sheet designs with their shapes in every cell. Shapes are frames in
-- twips (1/1440 inch) relative to one cell: Type 4 rectangle, 6 ellipse (Tag 1 = circle),
-- 7 line (Tag 2 = along the top edge); Tag2 is the pen width, Tag3 the pen style (1 dash, 2 dot).
INSERT INTO [LabelPset0] ([Name],[Desc],[Kind],[direct],[Type],[PageWidth],[PageHeight],[TopMargin],[LeftMargin],[Width],[Height],[VPitch],[HPitch],[Cols],[Rows],[Shape],[order]) VALUES
 ('CD-2UP-OVL', 'CD 라벨 지름 117mm, 2칸 (허브 표시)', '특수용지', 0, 5, 210, 297, 21.5, 46.5, 117, 117, 19, 0, 1, 2, 2, 13001),
 ('POST-A4-4', '엽서 100 x 148mm, 4면 (우표·우편번호 칸)', '특수용지', 0, 7, 210, 297, 0.5, 5, 100, 148, 0, 0, 2, 2, 0, 13002),
 ('ENV-DL', 'DL 봉투 220 x 110mm (창 봉투)', '특수용지', 0, 8, 220, 110, 0, 0, 220, 110, 0, 0, 1, 1, 0, 13003);
INSERT INTO [LabelFrame] ([Type],[Top],[Left],[Width],[Height],[ColorB],[ColorF],[Cont],[Pic],[Tag],[Tag2],[Tag3],[Tag4],[Selected],[Code]) VALUES
 (6, 2154.3, 2154.3, 2324.4, 2324.4, 8421504, 16777215, '', NULL, 1, 1, 0, 0, 0, 'CD-2UP-OVL'),
 (6, 85.0, 85.0, 6463.0, 6463.0, 8421504, 16777215, '', NULL, 1, 1, 2, 0, 0, 'CD-2UP-OVL'),
 (4, 340.2, 4081.9, 1247.2, 1474.0, 192, 16777215, '', NULL, 0, 1, 0, 0, 0, 'POST-A4-4'),
 (4, 7426.8, 2834.6, 340.2, 453.5, 192, 16777215, '', NULL, 0, 1, 0, 0, 0, 'POST-A4-4'),
 (4, 7426.8, 3231.5, 340.2, 453.5, 192, 16777215, '', NULL, 0, 1, 0, 0, 0, 'POST-A4-4'),
 (4, 7426.8, 3628.3, 340.2, 453.5, 192, 16777215, '', NULL, 0, 1, 0, 0, 0, 'POST-A4-4'),
 (4, 7426.8, 4025.2, 340.2, 453.5, 192, 16777215, '', NULL, 0, 1, 0, 0, 0, 'POST-A4-4'),
 (4, 7426.8, 4422.0, 340.2, 453.5, 192, 16777215, '', NULL, 0, 1, 0, 0, 0, 'POST-A4-4'),
 (4, 7426.8, 4818.9, 340.2, 453.5, 192, 16777215, '', NULL, 0, 1, 0, 0, 0, 'POST-A4-4'),
 (7, 4195.3, 340.2, 4989.0, 5.7, 192, 16777215, '', NULL, 2, 1, 1, 0, 0, 'POST-A4-4'),
 (4, 2834.6, 1133.9, 5102.4, 2551.2, 8421504, 16777215, '', NULL, 0, 1, 1, 0, 0, 'ENV-DL'),
 (4, 453.5, 10601.6, 1417.3, 1700.8, 8421504, 16777215, '', NULL, 0, 1, 0, 0, 0, 'ENV-DL');
-- hub 41 mm: row 1
-- print edge 114 mm, dotted: row 2
-- stamp box 22 x 26 mm: row 3
-- postal code box 1: row 4
-- postal code box 2: row 5
-- postal code box 3: row 6
-- postal code box 4: row 7
-- postal code box 5: row 8
-- postal code box 6: row 9
-- fold line, dashed: row 10
-- address window 90 x 45 mm, dashed: row 11
-- stamp box 25 x 30 mm: row 12
