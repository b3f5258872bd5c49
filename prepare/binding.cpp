// Argument binding by particles.
#include "prepare/binding.h"

#include <optional>

#include "values/brackets.h"
#include "values/evaluate.h"

namespace wagora {

namespace {
const ustring kMark(1, kParticleMark);
const ustring kMarkComma = kMark + u"、";

std::vector<ustring> SplitAtMarks(ustring_view text) {
  std::vector<ustring> parts;
  size_t begin = 0;
  while (true) {
    const size_t mark = text.find(kParticleMark, begin);
    parts.emplace_back(
        text.substr(begin, mark == ustring_view::npos ? ustring_view::npos : mark - begin));
    if (mark == ustring_view::npos) break;
    begin = mark + 1;
  }
  return parts;
}

// Frames the particle's last unframed occurrence (preferring one followed by "、") in `w`.
// Answers whether one was found.
bool FrameOnce(ustring& w, ustring_view particle, bool skipFramed);

// "へ" and "に" are the same particle: a list naming one finds the other as written.
void FrameParticle(ustring& w, ustring_view particle, bool skipFramed) {
  if (FrameOnce(w, particle, skipFramed)) return;
  if (particle == u"へ") FrameOnce(w, u"に", skipFramed);
  if (particle == u"に") FrameOnce(w, u"へ", skipFramed);
}

bool FrameOnce(ustring& w, ustring_view particle, bool skipFramed) {
  const ustring withComma = ustring(particle) + u"、";
  for (const ustring_view searched : {ustring_view(withComma), particle}) {
    long from = -1;
    while (true) {
      const size_t a = FindLastOutside(w, searched, from);
      if (a == 0) break;
      if (skipFramed && a - 1 + particle.size() < w.size() &&
          w[a - 1 + particle.size()] == kParticleMark) {
        // A call binding looks further left for an occurrence not yet framed.
        from = static_cast<long>(a) - 1;
        continue;
      }
      const bool framed = a > 1 && w[a - 2] == kParticleMark;
      if (!framed) {
        w.insert(a - 1 + particle.size(), kMark);
        w.insert(a - 1, kMark);
      }
      return true;
    }
  }
  return false;
}
}  // namespace

struct BindingMemo {
  ustring markedBefore;
  std::vector<ustring> particles;
  ustring markedAfter;
  std::vector<ustring> args;
  std::optional<ustring> object;  // set only when a "を" was found
  std::optional<ustring> target;  // set only when a "へ"/"に" was found
  ustring verb;
  std::vector<ustring> parts;
  std::vector<EvaluationPlanRef> argPlans;           // made at the first evaluation
  bool marksKept = false;                            // binding left the marked text as it was
  const std::vector<ustring>* staticList = nullptr;  // a static list known to equal `particles`
};

namespace {
std::vector<ustring> BindParticlesAnew(StatementRecord& record,
                                       const std::vector<ustring>& particles,
                                       std::optional<ustring>& objectSet,
                                       std::optional<ustring>& targetSet);
}  // namespace

ustring_view CanonicalParticle(ustring_view particle) {
  return particle == u"に" ? ustring_view(u"へ") : particle;
}

ustring_view WrittenWord(ustring_view raw) {
  if (raw.size() < 2 || raw.front() != u'「' || raw.back() != u'」') return raw;
  // 「a」＆「b」 begins and ends like a literal but is two of them: the first literal must close
  // at the very end.
  size_t depth = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == u'「') {
      ++depth;
    } else if (raw[i] == u'」' && depth > 0 && --depth == 0 && i + 1 < raw.size()) {
      return raw;
    }
  }
  return depth == 0 ? raw.substr(1, raw.size() - 2) : raw;
}

const std::vector<ustring>& BindParticles(StatementRecord& record,
                                          const std::vector<ustring>& particles) {
  // A statement that runs again binds the same particles to the same text: replay the result.
  if (BindingMemo* memo = record.Memo.get();
      memo && memo->particles == particles && SameText(memo->markedBefore, record.Marked)) {
    // The fields hold this result already when nothing bound the record since: the marked text
    // is the only one that anything else changes.
    if (record.BoundState == memo && SameText(record.Marked, memo->markedAfter)) {
      return memo->parts;
    }
    record.Marked = memo->markedAfter;
    record.Args = memo->args;
    if (memo->object) record.Object = *memo->object;
    if (memo->target) record.Target = *memo->target;
    record.Verb = memo->verb;
    record.BoundState = memo;
    return memo->parts;
  }
  auto memo = LocalRef<BindingMemo>::Make();
  memo->markedBefore = record.Marked;
  memo->particles = particles;
  memo->parts = BindParticlesAnew(record, particles, memo->object, memo->target);
  memo->markedAfter = record.Marked;
  memo->marksKept = SameText(memo->markedBefore, memo->markedAfter);
  memo->args = record.Args;
  memo->verb = record.Verb;
  record.Memo = memo;
  record.BoundState = memo.get();
  return memo->parts;
}

const std::vector<ustring>& BindStaticParticles(StatementRecord& record,
                                                const std::vector<ustring>& particles) {
  // What BindParticles would find: the same particles, and the record as this binding left it
  // (its marked text included) with a marked text that binding does not change.
  if (BindingMemo* memo = record.Memo.get();
      memo && memo->staticList == &particles && record.BoundState == memo && memo->marksKept) {
    return memo->parts;
  }
  const std::vector<ustring>& parts = BindParticles(record, particles);
  record.Memo->staticList = &particles;
  return parts;
}

namespace {
std::vector<ustring> BindParticlesAnew(StatementRecord& record,
                                       const std::vector<ustring>& particles,
                                       std::optional<ustring>& objectSet,
                                       std::optional<ustring>& targetSet) {
  ustring w = record.Marked;
  for (const ustring& p : particles) {
    if (!p.empty()) FrameParticle(w, p, false);
  }
  record.Marked = ReplaceAll(w, kMarkComma, kMark);
  std::vector<ustring> parts = SplitAtMarks(record.Marked);
  record.Args.assign(particles.size(), ustring());
  for (size_t k = 1; k < parts.size(); k += 2) {
    const ustring argument = TrimBlanks(parts[k - 1]);
    const ustring_view particle = CanonicalParticle(parts[k]);
    if (parts[k].size() == 1) {
      if (particle == u"を") {
        record.Object = argument;
        objectSet = argument;
      }
      if (particle == u"へ") {
        record.Target = argument;
        targetSet = argument;
      }
    }
    for (size_t j = 0; j < particles.size(); ++j) {
      if (CanonicalParticle(particles[j]) == particle) record.Args[j] = argument;
    }
  }
  record.Verb = parts.back();
  return parts;
}
}  // namespace

namespace {
// The plan of argument k of the binding just made, kept with it; null when the argument text is
// no longer the one bound.
const EvaluationPlan* BoundPlan(const StatementRecord& record, BindingMemo* memo, size_t k) {
  if (!memo || k >= memo->args.size()) return nullptr;
  if (record.BoundState != memo && !SameText(memo->args[k], record.Args[k])) return nullptr;
  if (memo->argPlans.size() <= k) memo->argPlans.resize(memo->args.size());
  if (!memo->argPlans[k]) memo->argPlans[k] = PlanEvaluation(memo->args[k]);
  return memo->argPlans[k].get();
}
}  // namespace

ustring EvaluateBoundArgument(StatementRecord& record, size_t k) {
  const ustring& text = record.Args[k];
  // Held here: evaluating may run this same statement again and bind it anew.
  const LocalRef<BindingMemo> held = record.Memo;
  BindingMemo* memo = held.get();
  const EvaluationPlan* plan = BoundPlan(record, memo, k);
  return plan ? EvaluatePlanned(*plan, memo->args[k]) : EvaluateCopy(text);
}

void EvaluateBoundArgumentInto(StatementRecord& record, size_t k, Variable& variable) {
  const ustring& text = record.Args[k];
  const LocalRef<BindingMemo> held = record.Memo;
  BindingMemo* memo = held.get();
  if (const EvaluationPlan* plan = BoundPlan(record, memo, k)) {
    EvaluatePlannedInto(variable, *plan, memo->args[k]);
  } else {
    EvaluateInto(variable, text);
  }
}

void BindExtraParticles(StatementRecord& record, std::vector<ustring>& slots) {
  BindParticles(record, slots);
  slots = record.Args;
}

void ReadMarkedParticles(const StatementRecord& record, std::vector<ustring>& slots) {
  const std::vector<ustring> parts = SplitAtMarks(record.Marked);
  for (size_t k = 1; k < parts.size(); k += 2) {
    const ustring_view particle = CanonicalParticle(parts[k]);
    for (auto& slot : slots) {
      if (CanonicalParticle(slot) == particle) slot = parts[k - 1];
    }
  }
}

std::vector<ustring> BindCallArguments(ustring& text, const xxCmdData& entry) {
  ustring w = text;
  for (const ustring& p : entry.Joshi) {
    if (!p.empty()) FrameParticle(w, p, true);
  }
  const size_t marks = CountOccurrences(w, kMark);
  if (marks < static_cast<size_t>(entry.Flags)) {
    // Positional: the caller's commas, found in the normalised text, cut the framed text.
    NormalizeSeparators(text);
    size_t at = 0;
    while ((at = NextSeparator(text, at, false)) != 0) {
      if (at <= w.size()) w[at - 1] = kParticleMark;
    }
    return SplitAtMarks(w);
  }
  text = ReplaceAll(w, kMarkComma, kMark);
  const std::vector<ustring> parts = SplitAtMarks(text);
  std::vector<ustring> result(entry.Joshi.size());
  for (size_t k = 1; k < parts.size(); k += 2) {
    const ustring_view particle = CanonicalParticle(parts[k]);
    for (size_t j = 0; j < entry.Joshi.size(); ++j) {
      if (CanonicalParticle(entry.Joshi[j]) == particle) result[j] = TrimBlanks(parts[k - 1]);
    }
  }
  return result;
}

}  // namespace wagora
