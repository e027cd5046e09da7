// A compiler-rules run's warnings where the user looks: as comment lines in
// its declare files, and counted in the Windows batch run's notice. (In the
// IDE's batch run nobody sees the include panel or standard error.)
#pragma once

#include <string>
#include <vector>

#include "app/main_file.h"
#include "core/declaration_run.h"

namespace quorvane {

// The comment lines that put warnings into a list, after its header line,
// one per warning: "; " and the warning's words, its file named as the
// list's comment line names it (that of its section among sections, or else
// by its name), and a statement as its file writes it, but no line number,
// so that an edit elsewhere in a file leaves the list as it was. The words
// are in the list's encoding (utf8_list: it begins with a byte-order mark).
// A line break or a NUL in a statement is written as '?', so that the line
// stays one comment line and the list a declare list.
std::vector<std::string> ListWarningLines(const std::vector<RunWarning>& warnings,
                                          const std::vector<RunSection>& sections,
                                          bool utf8_list);

// What the batch run's notice says below "Deklarationen erstellt!": how
// many warnings the lists hold and the names of the declare files that hold
// them ("2 Warnungen als ACHTUNG-Zeilen in declares.pbi, a.pbi"); empty when
// none does. The first list is the program's, which holds every warning of
// the run; a module's holds those about its body again. UTF-8.
std::string WarningsNoticeLine(const std::vector<ListForFile>& lists);

}  // namespace quorvane
