// String-table ids of the worksheet tree labels, the printed tables and the
// another-program dialog.
#pragma once

namespace worksheet {

// Numbers the texts of the string table, in three separate runs: 10261 to 10266, 10301 to 10323
// and 10900 to 10902. A value here has to agree with the table's own numbering, so renumbering one
// side alone would fetch another text.
inline constexpr int kIdPrintBendTitle = 10261;
inline constexpr int kIdPrintOutlineTitle = 10262;
inline constexpr int kIdPrintStartPoints = 10263;
inline constexpr int kIdPrintEndPoints = 10264;
inline constexpr int kIdPrintBendAngle = 10265;
inline constexpr int kIdPrintPageTooLarge = 10266;

// These ids run on one by one and do not follow the ItemKind codes: a body is kind 2 but id 10303,
// a corner kind 16 but id 10306. Going from kind to id takes an explicit mapping, not arithmetic.
inline constexpr int kIdSpaceRoot = 10301;
inline constexpr int kIdPlaneRoot = 10302;
inline constexpr int kIdBody = 10303;
inline constexpr int kIdFace = 10304;
inline constexpr int kIdTriangle = 10305;
inline constexpr int kIdCorner = 10306;
inline constexpr int kIdPart = 10307;
inline constexpr int kIdContour = 10308;
inline constexpr int kIdGroup = 10309;
inline constexpr int kIdLine = 10310;
inline constexpr int kIdVertex = 10311;
inline constexpr int kIdLineStart = 10312;
inline constexpr int kIdLineEnd = 10313;
inline constexpr int kIdIncluding = 10314;
inline constexpr int kIdEmpty = 10315;
inline constexpr int kIdFaces = 10316;
inline constexpr int kIdTriangles = 10317;
inline constexpr int kIdGroups = 10318;
inline constexpr int kIdContours = 10319;
inline constexpr int kIdPoints = 10320;
inline constexpr int kIdLines = 10321;
inline constexpr int kIdBendAngle = 10322;
inline constexpr int kIdSheetSize = 10323;

inline constexpr int kIdProgramFilter = 10900;
inline constexpr int kIdProgramCaption = 10901;
inline constexpr int kIdNotAProgram = 10902;

}  // namespace worksheet
