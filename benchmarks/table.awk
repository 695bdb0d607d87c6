# Turns the figures ./bench measured into its one table, as Markdown.
# Input: first the figures file ("id<TAB>game<TAB>peer", peer empty where there
# is none), then the rows file (benchmarks/rows.txt: "id|label|unit|rule|limit|
# budget text", one row of the table each, in order; # begins a comment).
# Rules: under and over (the game's figure against the limit), least (at
# least the limit), zero (none at all), peer-plus (at most the limit above the peer's), ratio (at most the
# limit times the peer's), none (no budget: a figure to compare runs by).
# Prints the table, then one line counting the figures within budget, if any has one.
BEGIN { FS = "\t" }

FILENAME == ARGV[1] {
  game[$1] = $2
  peer[$1] = $3
  next
}

function show(v, unit,    a) {
  if (v == "") return "n/a"
  if (unit == "Ir" || unit == "turns/s") return thousands(sprintf("%.0f", v)) " " unit
  a = v < 0 ? -v : v
  if (unit == "allocs/turn") return sprintf("%.4f", v) " " unit
  if (a >= 100) return sprintf("%.0f", v) " " unit
  if (a >= 10) return sprintf("%.1f", v) " " unit
  return sprintf("%.2f", v) " " unit
}

function thousands(s,    out) {
  out = ""
  while (length(s) > 3) {
    out = " " substr(s, length(s) - 2) out
    s = substr(s, 1, length(s) - 3)
  }
  return s out
}

function verdict(rule, limit, g, p) {
  if (rule == "none") return "—"
  if (g == "" || ((rule == "peer-plus" || rule == "ratio") && p == "")) return "not measured"
  if (rule == "under") return g + 0 < limit + 0 ? "ok" : "OVER"
  if (rule == "over") return g + 0 > limit + 0 ? "ok" : "UNDER"
  if (rule == "least") return g + 0 >= limit + 0 ? "ok" : "UNDER"
  if (rule == "zero") return g + 0 == 0 ? "ok" : "OVER"
  if (rule == "peer-plus") return g - p <= limit + 0 ? "ok" : "OVER"
  if (rule == "ratio") return p + 0 > 0 && g / p <= limit + 0 ? "ok" : "OVER"
  return "?"
}

FNR == 1 && FILENAME == ARGV[2] {
  FS = "|"
  $0 = $0
  print "| figure | game | peer | ratio | budget | verdict |"
  print "|---|---:|---:|---:|---|---|"
}

/^#/ { next }

NF >= 6 {
  id = $1; label = $2; unit = $3; rule = $4; limit = $5; budget = $6
  g = game[id]; p = peer[id]
  ratio = (g != "" && p != "" && p + 0 != 0) ? sprintf("%.2fx", g / p) : ""
  v = verdict(rule, limit, g, p)
  if (rule != "none") { budgets++; if (v == "ok") within++ }
  printf "| %s | %s | %s | %s | %s | %s |\n", label, show(g, unit), p == "" ? "" : show(p, unit),
         ratio, rule == "none" ? "—" : budget, v
}

END { if (budgets) printf "\n%d of %d figures within budget.\n", within, budgets }
