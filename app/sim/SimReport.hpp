#pragma once
// The balancing report as Markdown.
#include "app/sim/SimSummary.hpp"

#include <string>

namespace brevo::app::sim {

struct ReportContext {
  std::string command;   // how the report was made, as typed
  std::string runsDir;   // where each session's log is kept, relative to the report
};

std::string ReportMarkdown(const Summary& s, const ReportContext& context);

}  // namespace brevo::app::sim
