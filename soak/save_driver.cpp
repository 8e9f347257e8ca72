// save_driver PATH VERSION [ITEMS TEXT_BYTES]: saves version VERSION of the
// trial dataset to PATH with SafeSave, as the program's Save command does,
// and exits with SafeSave's result. The kill trials kill it mid-save.
#include <cstdio>
#include <cstdlib>

#include "dataset/dataset_writer.h"
#include "soak/trial_dataset.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fprintf(stderr, "usage: %s PATH VERSION [ITEMS TEXT_BYTES]\n", argv[0]);
    return 2;
  }
  rurirud::soak::TrialSize size;
  if (argc == 5) {
    size.items = std::atoi(argv[3]);
    size.text_bytes = std::atoi(argv[4]);
  }
  rurirud::RootItem root;
  rurirud::soak::FillVersion(root.item, std::atol(argv[2]), size);
  return rurirud::SafeSave(argv[1], root.item);
}
