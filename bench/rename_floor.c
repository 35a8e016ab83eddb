/* The floor a run of renames is measured against: the plainest C program doing the same system
 * work. Reads the folder and renames every entry whose name starts with FROM to the same name
 * starting with TO, never replacing an existing name.
 *
 *   rename_floor DIR FROM TO
 *
 * Not part of the test run. */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 4) {
    fprintf(stderr, "usage: rename_floor DIR FROM TO\n");
    return 2;
  }
  DIR* d = opendir(argv[1]);
  if (!d) {
    perror(argv[1]);
    return 1;
  }
  size_t from = strlen(argv[2]);
  int failed = 0;
  struct dirent* e;
  while ((e = readdir(d))) {
    if (strncmp(e->d_name, argv[2], from) != 0) continue;
    char target[512];
    snprintf(target, sizeof target, "%s%s", argv[3], e->d_name + from);
    if (renameat2(dirfd(d), e->d_name, dirfd(d), target, RENAME_NOREPLACE) != 0) {
      perror(e->d_name);
      failed = 1;
    }
  }
  closedir(d);
  return failed;
}
