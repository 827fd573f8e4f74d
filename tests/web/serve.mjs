// Serves a site folder on 127.0.0.1 as a static host would (gzip, the right types) until
// stopped: node serve.mjs DIR [--port N]
import {serve} from './lib/server.mjs';

const [root, flag, value] = process.argv.slice(2);
if (!root) {
  console.error('usage: node serve.mjs DIR [--port N]');
  process.exit(2);
}
const port = flag === '--port' ? Number(value) : 8080;
const server = await serve(root, {port});
console.log(`Upmerge is served at ${server.address} (Ctrl+C stops it)`);
