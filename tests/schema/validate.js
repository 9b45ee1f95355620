// Validates antorder-trace's documents against its JSON Schema, draft 2020-12, with Ajv, for the
// schema tests. (The package checks read the schema with Debian's python3-jsonschema instead, so
// that packing needs Debian's tools alone.)
import fs from 'node:fs';
import Ajv2020 from 'ajv/dist/2020.js';

// A function that answers the errors of a document against the schema in the file `schemaPath`,
// each as its place in the document and what is wrong there, or none.
export function traceValidator(schemaPath) {
  const validate = new Ajv2020({ allErrors: true, strict: true }).compile(
    JSON.parse(fs.readFileSync(schemaPath, 'utf8')),
  );
  return (document) =>
    validate(document)
      ? []
      : validate.errors.map(({ instancePath, message }) => `${instancePath || '/'}: ${message}`);
}
