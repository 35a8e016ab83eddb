/* Times two whole commands against each other, as a user runs them: each a fresh process, its
 * output thrown away, in pairs whose order alternates (A B, B A, ...) so a machine's drift falls
 * on both sides. Prints, for each side, the median, minimum and maximum of wall time, CPU time
 * (user + system) and peak resident memory, then the ratio A/B taken pair by pair.
 *
 *   pair_runner [-n PAIRS] [--before 'SHELL COMMAND'] -- A [ARGS...] [--vs B [ARGS...]]
 *
 * --before runs (untimed, through sh -c) before every timed command, e.g. to put a tree back.
 * Without --vs only A is timed. One untimed warm-up of each side comes first.
 * Not part of the test run. */
#define _GNU_SOURCE
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

typedef struct {
  double wall_ms, cpu_ms, rss_mib;
  int status;
} Run;

static double now_ms(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static void shell(const char* cmd) {
  if (cmd && system(cmd) != 0) fprintf(stderr, "pair_runner: --before command failed: %s\n", cmd);
}

static Run run(char** argv, const char* before) {
  Run r = {0, 0, 0, 0};
  shell(before);
  double start = now_ms();
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execvp(argv[0], argv);
    _exit(127);
  }
  int status = 0;
  struct rusage u;
  wait4(pid, &status, 0, &u);
  r.wall_ms = now_ms() - start;
  r.cpu_ms = (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
             (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
  r.rss_mib = u.ru_maxrss / 1024.0;
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

static int by_value(const void* a, const void* b) {
  double x = *(const double*)a, y = *(const double*)b;
  return (x > y) - (x < y);
}

/* Median, minimum and maximum of n values (sorted in place). */
static void stats(double* v, int n, double out[3]) {
  qsort(v, n, sizeof *v, by_value);
  out[0] = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
  out[1] = v[0];
  out[2] = v[n - 1];
}

static void print_side(const char* label, const Run* runs, int n) {
  double* v = malloc(n * sizeof *v);
  double s[3];
  int failed = 0;
  printf("  %s", label);
  for (int k = 0; k < 3; ++k) {
    for (int i = 0; i < n; ++i)
      v[i] = k == 0 ? runs[i].wall_ms : k == 1 ? runs[i].cpu_ms : runs[i].rss_mib;
    stats(v, n, s);
    if (k < 2) printf("  %s %8.1f ms [%.1f-%.1f]", k == 0 ? "wall" : "cpu", s[0], s[1], s[2]);
    else printf("  peak %7.1f MiB [%.1f-%.1f]", s[0], s[1], s[2]);
  }
  for (int i = 0; i < n; ++i) failed += runs[i].status != 0;
  if (failed) printf("  (%d runs exited non-zero, e.g. %d)", failed, runs[0].status);
  printf("\n");
  free(v);
}

int main(int argc, char** argv) {
  int pairs = 11;
  const char* before = NULL;
  int i = 1;
  for (; i < argc && strcmp(argv[i], "--") != 0; ++i) {
    if (!strcmp(argv[i], "-n") && i + 1 < argc) pairs = atoi(argv[++i]);
    else if (!strcmp(argv[i], "--before") && i + 1 < argc) before = argv[++i];
  }
  if (i >= argc - 1 || pairs < 1) {
    fprintf(stderr, "usage: pair_runner [-n PAIRS] [--before CMD] -- A [ARGS...] [--vs B [ARGS...]]\n");
    return 2;
  }
  char** a = argv + i + 1;
  char** b = NULL;
  for (int k = i + 1; k < argc; ++k)
    if (!strcmp(argv[k], "--vs")) {
      argv[k] = NULL;
      b = argv + k + 1;
    }
  Run* ra = calloc(pairs, sizeof *ra);
  Run* rb = calloc(pairs, sizeof *rb);
  run(a, before);
  if (b) run(b, before);
  for (int p = 0; p < pairs; ++p) {
    if (b && p % 2) rb[p] = run(b, before);
    ra[p] = run(a, before);
    if (b && !(p % 2)) rb[p] = run(b, before);
  }
  print_side("A", ra, pairs);
  if (b) {
    print_side("B", rb, pairs);
    double* v = malloc(pairs * sizeof *v);
    double s[3];
    for (int k = 0; k < 2; ++k) {
      for (int p = 0; p < pairs; ++p)
        v[p] = k == 0 ? ra[p].wall_ms / rb[p].wall_ms : ra[p].cpu_ms / rb[p].cpu_ms;
      stats(v, pairs, s);
      printf("  A/B %s %.2fx [%.2f-%.2f]", k == 0 ? "wall" : "cpu", s[0], s[1], s[2]);
    }
    printf("  (%d pairs)\n", pairs);
    free(v);
  }
  free(ra);
  free(rb);
  return 0;
}
