#include "render/KoreanFonts.h"

#include <QFont>
#include <QStringList>

namespace {

struct Substitute {
    const char* windowsName;  // UTF-8
    const char* faces;        // installed faces to try, in order, separated by "|"
};

// Serif faces go to NanumMyeongjo, sans faces to NanumGothic; the fixed-pitch "-체" faces of the
// sans family prefer the fixed-pitch NanumGothicCoding. 궁서 (brush serif) has no brush face among
// the installed fonts: the serif NanumMyeongjo is the nearest.
constexpr Substitute kSubstitutes[] = {
    {"바탕", "NanumMyeongjo"},
    {"바탕체", "NanumMyeongjo"},
    {"Batang", "NanumMyeongjo"},
    {"BatangChe", "NanumMyeongjo"},
    {"궁서", "NanumMyeongjo"},
    {"궁서체", "NanumMyeongjo"},
    {"Gungsuh", "NanumMyeongjo"},
    {"GungsuhChe", "NanumMyeongjo"},
    {"신명조", "NanumMyeongjo"},
    {"HY신명조", "NanumMyeongjo"},
    {"굴림", "NanumGothic"},
    {"굴림체", "NanumGothicCoding|NanumGothic"},
    {"Gulim", "NanumGothic"},
    {"GulimChe", "NanumGothicCoding|NanumGothic"},
    {"돋움", "NanumGothic"},
    {"돋움체", "NanumGothicCoding|NanumGothic"},
    {"Dotum", "NanumGothic"},
    {"DotumChe", "NanumGothicCoding|NanumGothic"},
    {"새굴림", "NanumGothic"},
    {"맑은 고딕", "NanumBarunGothic|NanumGothic"},
    {"Malgun Gothic", "NanumBarunGothic|NanumGothic"},
    {"HY견고딕", "NanumSquare|NanumGothic"},
    {"HY헤드라인M", "NanumSquare|NanumGothic"},
    // Latin faces of office machines go to faces with the same advance widths (Liberation, or
    // Croscore's Arimo, Tinos and Cousine), so text wraps and squeezes as where it was designed.
    // Without these fontconfig picks whatever it likes best, often DejaVu, which is much wider.
    {"Arial", "Liberation Sans|Arimo"},
    {"Helvetica", "Liberation Sans|Arimo"},
    {"Times New Roman", "Liberation Serif|Tinos"},
    {"Times", "Liberation Serif|Tinos"},
    {"Courier New", "Liberation Mono|Cousine"},
    {"Courier", "Liberation Mono|Cousine"},
};

}  // namespace

void InstallKoreanFontSubstitutes() {
    for (const Substitute& s : kSubstitutes) {
        const QString name = QString::fromUtf8(s.windowsName);
        const QStringList faces = QString::fromLatin1(s.faces).split(QLatin1Char('|'));
        // insertSubstitutions appends: only add what is missing so repeated calls change nothing.
        QStringList missing;
        const QStringList present = QFont::substitutes(name);
        for (const QString& f : faces)
            if (!present.contains(f)) missing << f;
        if (!missing.isEmpty()) QFont::insertSubstitutions(name, missing);
    }
}
