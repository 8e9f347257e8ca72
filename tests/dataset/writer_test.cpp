// The dataset writer's bytes, the round trip through the reader, and the
// safe save with its backups and its failures.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/dataset/dataset_test_util.h"

namespace rurirud {
namespace {

using testing::AddChild;
using testing::FileExists;
using testing::LoadBytes;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;
using testing::WrittenBytes;

// A small tree that uses every feature of the format.
void BuildSmallTree(DataItem& root) {
  root.title = "Project";
  root.type = "Project";
  root.hint = "ignored for the root? no: written";
  DataItem* scope = AddChild(root, "Scope of Work (A)", "TBD");
  scope->hint = "Say what_is in & out";
  scope->documents[0] = 1;
  scope->documents[9] = 1;
  scope->applicability[3] = 0x21;
  scope->applicability[4] = 0x12;
  scope->applicability[5] = 0x20;
  scope->text = "a <b>bold</b> & &lt; line\nnext";
  DataItem* goals = AddChild(*scope, "Goals");
  goals->applicability[3] = 0x01;
  DataItem* figure = AddChild(root, "Figure 1", "Figure");
  figure->text = "\xE9t\xE9";
  figure->hint = "\xE9";
}

const char* const kSmallTreeBytes =
    "<Project HINT=\"ignored_for_the_root&#63;_no&#58;_written\">\n"
    " <Scope_of_Work_&#40;A&#41; TYPE=\"TBD\" HINT=\"Say_what&#95;is_in_&#38;_out\" PSAC=\"YES\" DD=\"YES\" "
    "BA=\"Y1\" BB=\"I2\" BC=\"N1\">a &lt;b&gt;bold&lt;/b&gt; &amp; &amp;lt; line\nnext\n"
    "  <Goals HINT=\"\" BA=\"YN\"></Goals>\n"
    " </Scope_of_Work_&#40;A&#41;>\n"
    " <Figure_1 TYPE=\"Figure\" HINT=\"&#233;\">\xE9t\xE9</Figure_1>\n"
    "</Project>\n";

TEST(Writer, SmallTreeBytes) {
  RootItem root;
  BuildSmallTree(root.item);
  EXPECT_EQ(WrittenBytes(root.item), kSmallTreeBytes);
}

TEST(Writer, LeafAtDepthTwo) {
  DataItem goals;
  goals.title = "Goals";
  goals.type = "Goals";
  EXPECT_EQ(WrittenBytes(goals, 2), "  <Goals HINT=\"\"></Goals>\n");
}

TEST(Writer, SiblingsOfTheStartItemAreWritten) {
  RootItem root;
  AddChild(root.item, "A");
  AddChild(root.item, "B");
  EXPECT_EQ(WrittenBytes(*root.item.child, 1), " <A HINT=\"\"></A>\n <B HINT=\"\"></B>\n");
}

TEST(Writer, ReadBackGivesSameTree) {
  RootItem root;
  BuildSmallTree(root.item);
  const std::string first = WrittenBytes(root.item);
  RootItem loaded;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(LoadBytes(first, loaded.item), 0);
  ::testing::internal::GetCapturedStdout();
  const DataItem& scope = *loaded.item.child;
  EXPECT_EQ(scope.title, "Scope of Work (A)");
  EXPECT_EQ(scope.type, "TBD");
  EXPECT_EQ(scope.hint, "Say what_is in & out");
  EXPECT_EQ(scope.text, "a <b>bold</b> & &lt; line\nnext");
  EXPECT_EQ(scope.documents, root.item.child->documents);
  EXPECT_EQ(scope.applicability, root.item.child->applicability);
  EXPECT_EQ(scope.child->title, "Goals");
  EXPECT_EQ(scope.next->hint, ".");  // bytes outside 32..126 come back as "."
  EXPECT_EQ(scope.next->text, "\xE9t\xE9");
  // The entries were already covering their descendants, and the root's hint
  // is not read; apart from that the bytes are a fixed point.
  root.item.hint.clear();
  root.item.child->next->hint = ".";
  EXPECT_EQ(WrittenBytes(loaded.item), WrittenBytes(root.item));
}

TEST(Writer, WriteReadWriteIsFixedPoint) {
  // Odd bytes everywhere: once read, a tree writes the same bytes again.
  std::string file = "<R>\n";
  for (int i = 1; i < 256; ++i) {
    const std::string title = "T&#" + std::to_string(i) + ";" + std::to_string(i);
    file += " <" + title + " HINT=\"h&#" + std::to_string(i) + ";_x\" BC=\"Y2\">  t&#" + std::to_string(i) +
            ";&amp;#60;\n" + std::string(1, static_cast<char>(i == '<' ? 'x' : i)) + " </" + title + ">\n";
  }
  file += "</R>\n";
  RootItem first;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(LoadBytes(file, first.item), 0);
  const std::string once = WrittenBytes(first.item);
  RootItem second;
  ASSERT_EQ(LoadBytes(once, second.item), 0);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(WrittenBytes(second.item), once);
}

// A name byte as the file holds it: letters, digits and "-" as they are, a
// space as "_", every other byte as a character reference.
std::string EncodedNameByte(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-') {
    return std::string(1, static_cast<char>(c));
  }
  if (c == ' ') return "_";
  return "&#" + std::to_string(c) + ";";
}

TEST(Writer, EveryByteAtEveryPlaceOfLongNames) {
  // Long titles and hints go through in blocks: each byte value, at the
  // start, inside, at the edges of a block and at the end, comes out as in
  // a name of one byte. A type that is the encoded title gives no TYPE.
  const std::string plain = "Long title - with Words and 0123456789 in it";
  for (const size_t place : {size_t{0}, size_t{7}, size_t{15}, size_t{16}, size_t{31}, plain.size() - 1}) {
    for (int c = 0; c < 256; ++c) {
      std::string name = plain;
      name[place] = static_cast<char>(c);
      std::string encoded;
      for (const char ch : name) encoded += EncodedNameByte(static_cast<unsigned char>(ch));
      DataItem item;
      item.title = name;
      item.type = c % 2 == 0 ? encoded : "Other";
      item.hint = name + name;
      const std::string type_attribute = c % 2 == 0 ? "" : " TYPE=\"Other\"";
      ASSERT_EQ(WrittenBytes(item),
                "<" + encoded + type_attribute + " HINT=\"" + encoded + encoded + "\"></" + encoded + ">\n")
          << "byte " << c << " at " << place;
    }
  }
}

TEST(Writer, LargeTreeReadsBackItemForItem) {
  // Many items, so that the output buffer is handed over at every kind of
  // place, also in the middle of a start tag.
  RootItem root;
  root.item.title = root.item.type = "Root";
  DataItem* section = nullptr;
  DataItem* last = nullptr;
  for (int i = 0; i < 30000; ++i) {
    if (i % 50 == 0) {
      section = AddChild(root.item, "Section " + std::to_string(i), "Sec", section);
      last = nullptr;
    }
    last = AddChild(*section, "Item (" + std::to_string(i) + ")", i % 3 == 0 ? "TBD" : "", last);
    if (i % 3 != 0) last->type = "Item_&#40;" + std::to_string(i) + "&#41;";
    last->hint = std::string(static_cast<size_t>(i % 97), 'h');
    last->text = std::string(static_cast<size_t>(i % 89), i % 2 ? '<' : 't');
  }
  const std::string bytes = WrittenBytes(root.item);
  // TYPE only where the type is not the encoded title: sections and TBD items.
  size_t type_attributes = 0;
  for (size_t at = bytes.find(" TYPE=\""); at != std::string::npos; at = bytes.find(" TYPE=\"", at + 1)) {
    ++type_attributes;
  }
  EXPECT_EQ(type_attributes, 600u + 10000u);
  RootItem loaded;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(LoadBytes(bytes, loaded.item), 0);
  ::testing::internal::GetCapturedStdout();
  const DataItem* a = root.item.child;
  const DataItem* b = loaded.item.child;
  for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
    const DataItem* x = a->child;
    const DataItem* y = b->child;
    for (; x != nullptr && y != nullptr; x = x->next, y = y->next) {
      ASSERT_EQ(x->title, y->title);
      ASSERT_EQ(x->type, y->type);
      ASSERT_EQ(x->hint, y->hint);
      ASSERT_EQ(x->text, y->text);
    }
    ASSERT_EQ(x, nullptr);
    ASSERT_EQ(y, nullptr);
  }
  EXPECT_EQ(a, nullptr);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(WrittenBytes(loaded.item), bytes);
}

// What WriteItems gives for `root`, written to nowhere.
int WriteResult(const DataItem& root) {
  std::FILE* sink = std::fopen("/dev/null", "wb");
  const int result = WriteItems(0, sink, &root);
  std::fclose(sink);
  return result;
}

TEST(Writer, TagsTheReaderWouldRefuseAreReported) {
  // " HINT=\"\"" takes 8 of the 4095 characters a tag may hold.
  RootItem longest;
  AddChild(longest.item, std::string(4087, 'x'));
  EXPECT_EQ(WriteResult(longest.item), 0);
  RootItem loaded;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(LoadBytes(WrittenBytes(longest.item), loaded.item), 0);
  ::testing::internal::GetCapturedStdout();

  RootItem one_more;
  AddChild(one_more.item, std::string(4088, 'x'));
  EXPECT_EQ(WriteResult(one_more.item), kWriteTagTooLong);

  // Encoding makes a short title long: "(" is written "&#40;".
  RootItem encoded;
  AddChild(*AddChild(encoded.item, "ok"), std::string(1000, '('));
  EXPECT_EQ(WriteResult(encoded.item), kWriteTagTooLong);
  RootItem long_hint;
  AddChild(long_hint.item, "h")->hint = std::string(900, '.');  // "&#46;" each
  EXPECT_EQ(WriteResult(long_hint.item), kWriteTagTooLong);
}

class SafeSaveTest : public ::testing::Test {
 protected:
  TempDir dir_{"save"};
  std::string path_ = dir_.File("project.xml");

  static std::string Version(int n) {
    RootItem root;
    root.item.title = "Project";
    root.item.type = "Project";
    AddChild(root.item, "Version " + std::to_string(n));
    return WrittenBytes(root.item);
  }
  static void BuildVersion(DataItem& root, int n) {
    root.title = "Project";
    root.type = "Project";
    AddChild(root, "Version " + std::to_string(n));
  }
  void SaveVersion(int n) {
    RootItem root;
    BuildVersion(root.item, n);
    ASSERT_EQ(SafeSave(path_, root.item), 0);
  }
};

TEST_F(SafeSaveTest, RotatesTwoBackups) {
  SaveVersion(1);
  EXPECT_EQ(ReadFile(path_), Version(1));
  EXPECT_FALSE(FileExists(path_ + ".bak"));
  SaveVersion(2);
  SaveVersion(3);
  EXPECT_EQ(ReadFile(path_), Version(3));
  EXPECT_EQ(ReadFile(path_ + ".bak"), Version(2));
  EXPECT_EQ(ReadFile(path_ + ".bk2"), Version(1));
  SaveVersion(4);
  EXPECT_EQ(ReadFile(path_), Version(4));
  EXPECT_EQ(ReadFile(path_ + ".bak"), Version(3));
  EXPECT_EQ(ReadFile(path_ + ".bk2"), Version(2));
  EXPECT_FALSE(FileExists(path_ + ".tmp"));
}

TEST_F(SafeSaveTest, NoPlaceForTemporaryFileGivesOne) {
  RootItem root;
  BuildVersion(root.item, 1);
  EXPECT_EQ(SafeSave(dir_.File("missing/project.xml"), root.item), 1);
  WriteFile(dir_.File("plain"), "a file, not a directory");
  EXPECT_EQ(SafeSave(dir_.File("plain/project.xml"), root.item), 1);
  EXPECT_EQ(ReadFile(dir_.File("plain")), "a file, not a directory");
  // The temporary name taken by a directory: nothing moves.
  WriteFile(path_, "P");
  WriteFile(path_ + ".bak", "B");
  WriteFile(path_ + ".bk2", "B2");
  ASSERT_EQ(::mkdir((path_ + ".tmp").c_str(), 0755), 0);
  EXPECT_EQ(SafeSave(path_, root.item), 1);
  EXPECT_EQ(ReadFile(path_), "P");
  EXPECT_EQ(ReadFile(path_ + ".bak"), "B");
  EXPECT_EQ(ReadFile(path_ + ".bk2"), "B2");
}

// Saves a large tree in a child process whose files may not grow beyond
// `limit` bytes; gives the child's exit status (SafeSave's result).
int SaveWithFileSizeLimit(const std::string& path, const DataItem& root, rlim_t limit) {
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit rl = {limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &rl);
    ::_exit(SafeSave(path, root));
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST_F(SafeSaveTest, WriteFailurePartWayLeavesEveryFileAsItWas) {
  RootItem root;
  root.item.title = "Project";
  root.item.type = "Project";
  for (int i = 0; i < 2000; ++i) AddChild(root.item, "Item " + std::to_string(i))->text = std::string(100, 't');
  const std::string full = WrittenBytes(root.item);
  ASSERT_GT(full.size(), 200000u);
  const std::string p = "old version\n", bak = "older version\n", bk2 = "oldest version\n";
  for (rlim_t limit : {rlim_t{0}, rlim_t{1}, rlim_t{4096}, rlim_t{65536}, rlim_t{full.size() - 1}}) {
    WriteFile(path_, p);
    WriteFile(path_ + ".bak", bak);
    WriteFile(path_ + ".bk2", bk2);
    EXPECT_EQ(SaveWithFileSizeLimit(path_, root.item, limit), 1) << limit;
    EXPECT_EQ(ReadFile(path_), p) << limit;
    EXPECT_EQ(ReadFile(path_ + ".bak"), bak) << limit;
    EXPECT_EQ(ReadFile(path_ + ".bk2"), bk2) << limit;
  }
  // With room for every byte the same save succeeds.
  EXPECT_EQ(SaveWithFileSizeLimit(path_, root.item, full.size()), 0);
  EXPECT_EQ(ReadFile(path_), full);
  EXPECT_EQ(ReadFile(path_ + ".bak"), p);
  EXPECT_EQ(ReadFile(path_ + ".bk2"), bak);
}

TEST_F(SafeSaveTest, TreeTheReaderWouldRefuseIsNotSaved) {
  WriteFile(path_, "P");
  WriteFile(path_ + ".bak", "B");
  RootItem root;
  BuildVersion(root.item, 1);
  AddChild(root.item, std::string(2000, '#'));
  EXPECT_EQ(SafeSave(path_, root.item), 1);
  EXPECT_EQ(ReadFile(path_), "P");
  EXPECT_EQ(ReadFile(path_ + ".bak"), "B");
  EXPECT_FALSE(FileExists(path_ + ".bk2"));
}

TEST_F(SafeSaveTest, FirstSaveOfNewFileAndSaveOverOnlyBackup) {
  WriteFile(path_ + ".bak", "lonely backup");
  SaveVersion(1);
  EXPECT_EQ(ReadFile(path_), Version(1));
  EXPECT_EQ(ReadFile(path_ + ".bk2"), "lonely backup");
  EXPECT_FALSE(FileExists(path_ + ".bak"));
}

TEST_F(SafeSaveTest, OldBk2WithoutBakIsRemoved) {
  struct Case {
    const char* name;
    bool with_path;
  };
  for (const Case& c : {Case{"P and P.bk2", true}, Case{"P.bk2 alone", false}}) {
    SCOPED_TRACE(c.name);
    std::remove(path_.c_str());
    std::remove((path_ + ".bak").c_str());
    if (c.with_path) WriteFile(path_, "P");
    WriteFile(path_ + ".bk2", "stale");
    SaveVersion(1);
    EXPECT_EQ(ReadFile(path_), Version(1));
    if (c.with_path) {
      EXPECT_EQ(ReadFile(path_ + ".bak"), "P");
    } else {
      EXPECT_FALSE(FileExists(path_ + ".bak"));
    }
    EXPECT_FALSE(FileExists(path_ + ".bk2"));
  }
}

}  // namespace
}  // namespace rurirud
