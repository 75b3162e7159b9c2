#pragma once
// Font names of Windows designs ("굴림", "바탕체", "돋움", "궁서", …) resolved to the Korean fonts
// installed here (the Nanum family), so stored designs show Korean text with fitting faces; the
// common Latin names (Arial, Times New Roman, Courier New) resolved to metric-compatible faces.
// The design keeps the name it was made with.

// Installs the substitutions process-wide. Call once at start-up, before any text is laid out;
// calling it again changes nothing.
void InstallKoreanFontSubstitutes();
