#pragma once
// The last stage of reading an announcement: the grades as a whole, before
// anything is returned. Each grade keeps its own place (a text without 1等,
// or with 3等 but no 2等, is reported, not renumbered), no grade holds a
// one-digit number or numbers of different lengths, and no grade holds more
// numbers than it has had (1等 one; from 2014 on 2等 one, 3等 two, three from
// 2019). result.drawYear must be set.
#include "announcement_grades.h"
#include "announcement_parser.h"

namespace nuvelka {

// Fills result.set.grades, result.evidence and result.problems from what the
// grades stage read.
void assembleGrades(const GradesRead& read, const MappedText& text, AnnouncementImport& result);

}  // namespace nuvelka
