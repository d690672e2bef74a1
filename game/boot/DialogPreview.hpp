#pragma once
// A dialog template opened over the game view with sample data, to look at it as a player would
// (--preview-dialog NAME): the real dialog through its own CreateAndPop, with a made-up level
// result, offer or notice where it needs one. A preview is named after its template
// ("ResultView"); a second look of the same template adds to the name ("ResultViewFail").
#include <string>
#include <vector>

namespace brevo {

class DialogPreview {
 public:
  static std::vector<std::string> Names();
  // The previews of one template ("NoticeView": the notice and the yes-or-no question).
  static std::vector<std::string> OfTemplate(const std::string& templateName);
  static bool Known(const std::string& name);
  // Opens it now; false, logged with the known names, for a name without a preview.
  static bool Open(const std::string& name);
  // Opens it once the game scene's view is ready for its first run.
  static void OpenWhenGameIsReady(const std::string& name);
};

}  // namespace brevo
