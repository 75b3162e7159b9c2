/*
 * Builds in-memory designs for tests. TestPng paints a small two-colour raster picture, and
 * TestWmf wraps fixed bytes as a picture. FullDesign fills a LabelDocument's sheet settings, data
 * binding and background, then adds one frame of each type 1 to 8 with type-specific content, a
 * WMF picture frame, a zero-extent rectangle inserted at index 3, and one sheet shape. Callers
 * copy FullDesign's Frames or write the whole document, so frame counts follow this order: 8 typed
 * frames, plus the WMF frame, plus the inserted one gives 10.
 */
#pragma once
// Designs for tests: every frame kind with every stored field set.

#include "LabelDocument.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

// Fills a w×h image with white and a blue block at (5,5) of half the width and height, so the
// defaults give a 40×30 picture with a 20×15 block.
inline Picture TestPng(int w = 40, int h = 30) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.fillRect(5, 5, w / 2, h / 2, Qt::blue);
    // The painter is ended before FromImage reads the image, so every painted pixel is in it.
    p.end();
    return Picture::FromImage(img);
}

// A placeable WMF header and a few records: kept as bytes even though nothing here draws it.
inline Picture TestWmf() {
    QByteArray b = QByteArray::fromHex("d7cdc69a0000000000000010000c600000000000");
    b += QByteArray::fromHex("0100090000031000000000000500000000000300000000000000");
    return Picture(b);
}

inline LabelDocument FullDesign() {
    LabelDocument d;
    SheetSettings& s = d.SheetSettings;
    s.이름 = QStringLiteral("모양 라벨 5");
    s.방향 = true;
    s.형식 = 5;
    s.PageWidth = 297;
    s.PageHeight = 210;
    s.LeftMargin = 10.5f;
    s.TopMargin = 8.25f;
    s.Cols = 4;
    s.Rows = 3;
    s.Width = 60;
    s.Height = 30;
    s.HPitch = 2.5f;
    s.VPitch = 1.5f;
    s.Shape = 1;
    s.EWidth = 3;
    s.EHeight = 4;
    d.DataUsed = true;
    d.DataDBPath = QStringLiteral("/home/사용자/Data/주소록.adb");
    d.DataTblName = QStringLiteral("DATA1");
    d.DBConnectStr = QString();
    d.DataFilter = QStringLiteral("[도시] = '서울'");
    d.DBType = 0;
    d.DesignLocked = true;
    d.BackgroundPicture = TestPng(8, 8);
    // Each kind gets kind-scaled values in every field, so a round trip that mixes up frames or
    // fields shows. For example, kind 3 gives Top 301.5, Left 150.75, Width 1203, Height 303, Tag
    // 30, Tag2 -4.5 and Tag3 3.
    for (qint16 kind = 1; kind <= 8; ++kind) {
        FrameRecord f;
        f.Type = kind;
        f.Top = 100.5f * kind;
        f.Left = 50.25f * kind;
        f.Width = 1200 + kind;
        f.Height = 300 + kind;
        f.ColorB = 0x0000FF * kind;
        f.ColorF = 0xFFFFFF - kind;
        f.Tag = qint16(kind * 10);
        f.Tag2 = -1.5f * kind;
        f.Tag3 = kind % 4;
        switch (kind) {
            case 1:
                f.Cont = QStringLiteral("0{&바탕체,12,b,0}홍길동 {이름}님");
                break;
            case 2:
                f.Pic = TestPng();
                f.Tag = 102;
                break;
            case 3:
                f.Cont = QStringLiteral("굴림,10,8801234567893,with,commas");
                break;
            case 5:
                f.Cont = QStringLiteral("abc");
                break;
            case 8:
                f.Cont = QStringLiteral("135-080");
                break;
            default:
                break;
        }
        d.Frames.push_back(f);
    }
    FrameRecord wmf;
    wmf.Type = kFramePicture;
    wmf.Width = 500;
    wmf.Height = 500;
    wmf.Pic = TestWmf();
    d.Frames.push_back(wmf);
    FrameRecord gone;  // no extent: deleted
    gone.Type = kFrameRect;
    gone.Left = 10;
    // Inserted at index 3, between kinds 3 and 4 rather than at the end, with only Left set and no
    // width or height.
    d.Frames.insert(d.Frames.begin() + 3, gone);
    FrameRecord shape;
    shape.Type = kFrameEllipse;
    shape.Width = 800;
    shape.Height = 400;
    shape.Tag = 1;
    d.SheetShapes.push_back(shape);
    return d;
}
