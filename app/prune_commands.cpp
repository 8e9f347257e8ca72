// The three prune commands of the Tools menu.
#include <string>

#include "app/rurirud_frame.h"
#include "dataset/dataset_reader.h"
#include "dataset/prune.h"

namespace rurirud {

void RurirudFrame::PruneCommand(int target_entry, char level) {
  if (RefuseWithoutDataset("pruning it")) return;
  const std::string name = std::string("Pruning to Level ") + level;
  Answer answer = dialogs().Message(name + " cannot be reversed.  Continue?", "Advisory",
                                    CentredBox(Icon::Exclamation, Buttons::YesNo));
  if (answer != Answer::Yes) return;
  DataItem& root = context_.dataset.root.item;
  PropagateApplicability(root, context_.settings.do254_mode);
  PruneToLevel(&root, target_entry);
  // The modified flag stays as it was: the author keeps the result by saving.
  dialogs().Message(name + " completed.", "Status", CentredBox(Icon::Information, Buttons::Ok));
}

void RurirudFrame::OnPruneToLevelB(wxCommandEvent&) { PruneCommand(4, 'B'); }
void RurirudFrame::OnPruneToLevelC(wxCommandEvent&) { PruneCommand(5, 'C'); }
void RurirudFrame::OnPruneToLevelD(wxCommandEvent&) { PruneCommand(6, 'D'); }

}  // namespace rurirud
