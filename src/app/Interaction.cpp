/*
 * Base-class defaults of the optional choosers, each answering as if nothing was chosen, and the
 * file-filter parser.
 */
#include "app/Interaction.h"

QList<std::pair<QString, QString>> ParseFileFilter(const QString& filter) {
    QList<std::pair<QString, QString>> out;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Pieces go in pairs: "A|*.a|" gives one pair, dropping the odd last piece, and an all-empty
    // pair as in "A|*.a||" is skipped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty() && parts[i + 1].isEmpty()) continue;
        out.append({parts[i], parts[i + 1]});
    }
    return out;
}

QString Interaction::SelectList(const QStringList&, bool returnText, const QString&) {
    return returnText ? QString() : QStringLiteral("-1");
}

QString Interaction::SelectListAsking(const QStringList& items, bool returnText,
                                      const QString& title, const QString&) {
    // Goes through the virtual SelectList, so an implementation that overrides only SelectList
    // answers here too, without the prompt.
    return SelectList(items, returnText, title);
}

QString Interaction::MSelList(const QStringList&, const QString&) {
    return {};
}

std::optional<QColor> Interaction::ChooseColor(const QColor&, const QString&) {
    return std::nullopt;
}

bool Interaction::ChooseFont(FontChoice&, const QString&) {
    return false;
}
