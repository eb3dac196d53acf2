#pragma once

namespace r13::reporting {

// Hears how far a generation has come. Any of the calls may throw to stop the generation (a
// cancel): the generator then keeps nothing and lets the exception through.
class ProgressSink {
public:
    virtual ~ProgressSink() = default;
    // A generation starts.
    virtual void generationStarted() {}
    // Page `pages` (counted from 1) starts.
    virtual void pageStarted(int pages) = 0;
    // Still working on a pass through the rows that starts no page (group breaks, the height of a
    // group kept together); told every few hundred rows.
    virtual void working() {}
    // Every page is laid out; a cancel that came at the very end may still throw here.
    virtual void generationFinishing() {}
    // The generation ended, normally or by an exception; must not throw.
    virtual void generationEnded() noexcept {}
};

} // namespace r13::reporting
