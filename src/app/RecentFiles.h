#pragma once
// The four most recently used design files, most recent first, and their menu captions.

#include <QString>

#include <array>

class SettingsStore;

class RecentFiles {
public:
    static constexpr int kCount = 4;
    std::array<QString, kCount> entries;

    void Load(const SettingsStore& settings);
    void Save(SettingsStore& settings) const;
    // Puts the path at the top. Returns false when it already was the most recent entry (nothing
    // changes then and the menu is not rebuilt). Paths compare exactly.
    bool Add(const QString& path);
    // Caption of a menu entry: the full path, or the file name alone for an existing file directly
    // in the user's USER folder `userFolder` (paths naming drive A: or B: always in full).
    static QString MenuCaption(const QString& path, const QString& userFolder);
};
