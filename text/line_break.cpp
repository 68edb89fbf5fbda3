// SPDX-License-Identifier: Apache-2.0
// Where Qt's line breaker lets a line break (UAX #14 as Qt reads it, for
// the characters text on a symbol meets) and which characters it takes
// as spaces and as the start of a character, for the layout.
#include "text/line_break.h"

namespace qm::text {

bool IsSpace(char16_t c) {
  return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}
// A space a line may break after: not the no-break spaces.
bool IsBreakableSpace(char16_t c) {
  return IsSpace(c) && c != 0xA0 && c != 0x2007 && c != 0x202F && c != kSeparator;
}
bool IsMark(char16_t c) {
  return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
         (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
         (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xFE20 && c <= 0xFE2F) || c == 0x200D;
}

namespace {

// UAX #14's classes for the characters text on a symbol meets (Latin,
// its punctuation and symbols); everything else counts as a letter.
enum class Lb {
  kAl,
  kNu,
  kSp,
  kBa,
  kBb,
  kHy,
  kCl,
  kCp,
  kOp,
  kEx,
  kIs,
  kSy,
  kQu,
  kPr,
  kPo,
  kGl,
  kWj,
  kNs,
  kCm,
  kId,
  kBk
};

Lb ClassOf(char16_t c) {
  if (IsBreakableSpace(c)) return c == 0x09 ? Lb::kBa : Lb::kSp;
  if (c >= u'0' && c <= u'9') return Lb::kNu;
  if (IsMark(c)) return Lb::kCm;
  switch (c) {
    case kSeparator:
      return Lb::kBk;
    case u'-':
      return Lb::kHy;
    case u'|':
    case 0xAD:
    case 0x2010:
    case 0x2012:
    case 0x2013:
    case 0x2027:
      return Lb::kBa;
    case 0xB4:
    case 0x2C8:
    case 0x2CC:
      return Lb::kBb;
    case u'}':
      return Lb::kCl;
    case u')':
    case u']':
      return Lb::kCp;
    case u'(':
    case u'[':
    case u'{':
    case 0xA1:
    case 0xBF:
      return Lb::kOp;
    case u'!':
    case u'?':
      return Lb::kEx;
    case u',':
    case u'.':
    case u':':
    case u';':
      return Lb::kIs;
    case u'/':
      return Lb::kSy;
    case u'"':
    case u'\'':
    case 0xAB:
    case 0xBB:
    case 0x2018:
    case 0x2019:
    case 0x201C:
    case 0x201D:
      return Lb::kQu;
    case u'$':
    case u'+':
    case u'\\':
    case 0xA3:
    case 0xA4:
    case 0xA5:
    case 0xB1:
    case 0x20AC:
      return Lb::kPr;
    case u'%':
    case 0xA2:
    case 0xB0:
    case 0x2030:
      return Lb::kPo;
    case 0xA0:
    case 0x2007:
    case 0x202F:
    case 0x2011:
      return Lb::kGl;
    case 0x2060:
    case 0xFEFF:
      return Lb::kWj;
    default:
      break;
  }
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7A3))
    return Lb::kId;
  return Lb::kAl;
}

// Whether a line may break between two characters with no space between
// them: UAX #14's rules for these classes, breaking where none forbids it.
bool PairBreaks(Lb a, Lb b) {
  using enum Lb;
  if (b == kCm) return false;                                                  // marks stay
  if (a == kWj || b == kWj || a == kGl) return false;                          // LB11, LB12
  if (b == kGl) return a == kBa || a == kHy;                                   // LB12a
  if (b == kCl || b == kCp || b == kEx || b == kIs || b == kSy) return false;  // LB13
  if (a == kOp) return false;                                                  // LB14
  if (a == kQu || b == kQu) return false;                                      // LB19
  if (b == kBa || b == kHy || b == kNs || a == kBb) return false;              // LB21
  auto letter = [](Lb x) { return x == kAl; };
  if ((letter(a) && b == kNu) || (a == kNu && letter(b))) return false;  // LB23
  if ((a == kPr || a == kPo) && letter(b)) return false;                 // LB24
  if (letter(a) && (b == kPr || b == kPo)) return false;
  if ((a == kNu && (b == kPo || b == kPr)) ||  // LB25
      ((a == kPo || a == kPr) && b == kNu) ||
      ((a == kHy || a == kIs || a == kNu || a == kSy) && b == kNu))
    return false;
  if (letter(a) && letter(b)) return false;               // LB28
  if (a == kIs && letter(b)) return false;                // LB29
  if ((letter(a) || a == kNu) && b == kOp) return false;  // LB30
  if (a == kCp && (letter(b) || b == kNu)) return false;
  return true;  // LB31
}

}  // namespace

// Whether a line may break before s[i].
bool LineBreakBefore(const std::u16string& s, size_t i) {
  if (i == 0 || i >= s.size()) return false;
  const Lb cur = ClassOf(s[i]);
  if (cur == Lb::kSp || cur == Lb::kBk) return false;  // LB6, LB7
  // A mark takes the class of what it sits on (LB9).
  size_t k = i - 1;
  while (k > 0 && ClassOf(s[k]) == Lb::kCm) --k;
  Lb prev = ClassOf(s[k]);
  if (prev == Lb::kBk) return false;
  if (prev == Lb::kCm) prev = Lb::kAl;
  if (prev == Lb::kSp) {
    // After spaces (LB18), except before what never starts a line (LB13)
    // and what the class before the spaces holds on to (LB14).
    if (cur == Lb::kCl || cur == Lb::kCp || cur == Lb::kEx || cur == Lb::kIs || cur == Lb::kSy ||
        cur == Lb::kGl || cur == Lb::kWj || cur == Lb::kCm)
      return false;
    while (k > 0 && ClassOf(s[k]) == Lb::kSp) --k;
    return ClassOf(s[k]) != Lb::kOp;
  }
  // Inside a number a full stop, comma or slash before a digit holds
  // (LB25 as Qt reads it: NU (NU | SY | IS)* × NU); elsewhere it does not.
  if ((prev == Lb::kIs || prev == Lb::kSy) && cur == Lb::kNu) {
    while (k > 0 && (ClassOf(s[k]) == Lb::kIs || ClassOf(s[k]) == Lb::kSy)) --k;
    return ClassOf(s[k]) != Lb::kNu;
  }
  // A currency sign that does not follow a number holds an opening
  // bracket before a number: PR × OP NU; a percent sign does not.
  if ((prev == Lb::kPr || prev == Lb::kPo) && cur == Lb::kOp) {
    if (prev == Lb::kPo || (k > 0 && ClassOf(s[k - 1]) == Lb::kNu)) return true;
    return !(i + 1 < s.size() && ClassOf(s[i + 1]) == Lb::kNu);
  }
  // A closing bracket holds a currency or percent sign only after a
  // number: NU (NU | SY | IS)* (CL | CP) × (PR | PO).
  if ((prev == Lb::kCl || prev == Lb::kCp) && (cur == Lb::kPr || cur == Lb::kPo)) {
    if (k == 0) return true;
    --k;
    while (k > 0 && (ClassOf(s[k]) == Lb::kIs || ClassOf(s[k]) == Lb::kSy)) --k;
    return ClassOf(s[k]) != Lb::kNu;
  }
  return PairBreaks(prev, cur);
}

bool GraphemeStart(const std::u16string& s, size_t i) {
  if (i == 0 || i >= s.size()) return true;
  if (s[i] >= 0xDC00 && s[i] < 0xE000 && s[i - 1] >= 0xD800 && s[i - 1] < 0xDC00) return false;
  if (s[i] == u'\n' && s[i - 1] == u'\r') return false;
  return !IsMark(s[i]);
}

}  // namespace qm::text
