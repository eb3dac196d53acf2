// The parser package's modules import each other without file extensions, which Node's ES
// module loader does not complete on its own.
export async function resolve(specifier, context, nextResolve) {
  try {
    return await nextResolve(specifier, context);
  } catch (error) {
    if (!specifier.startsWith('.')) throw error;
    for (const suffix of ['.js', '/index.js']) {
      try {
        return await nextResolve(specifier + suffix, context);
      } catch {
        // the next form
      }
    }
    throw error;
  }
}
